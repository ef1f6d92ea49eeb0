// The sound unit: register capture into a timed event queue and per-frame synthesis.
#pragma once
#include <cstdint>

namespace ombrix {

using ApuWriteFunc = void (*)(uint16_t wAddr, uint8_t byData);

// Channel register routines for $4000-$4013, index address & 0x1F.
extern ApuWriteFunc pAPUSoundRegs[20];
void ApuWriteControl(uint16_t wAddr, uint8_t byData);

void ApuWriteC1a(uint16_t wAddr, uint8_t byData);
void ApuWriteC1b(uint16_t wAddr, uint8_t byData);
void ApuWriteC1c(uint16_t wAddr, uint8_t byData);
void ApuWriteC1d(uint16_t wAddr, uint8_t byData);
void ApuWriteC2a(uint16_t wAddr, uint8_t byData);
void ApuWriteC2b(uint16_t wAddr, uint8_t byData);
void ApuWriteC2c(uint16_t wAddr, uint8_t byData);
void ApuWriteC2d(uint16_t wAddr, uint8_t byData);
void ApuWriteC3a(uint16_t wAddr, uint8_t byData);
void ApuWriteC3b(uint16_t wAddr, uint8_t byData);
void ApuWriteC3c(uint16_t wAddr, uint8_t byData);
void ApuWriteC3d(uint16_t wAddr, uint8_t byData);
void ApuWriteC4a(uint16_t wAddr, uint8_t byData);
void ApuWriteC4b(uint16_t wAddr, uint8_t byData);
void ApuWriteC4c(uint16_t wAddr, uint8_t byData);
void ApuWriteC4d(uint16_t wAddr, uint8_t byData);
void ApuWriteC5a(uint16_t wAddr, uint8_t byData);
void ApuWriteC5b(uint16_t wAddr, uint8_t byData);
void ApuWriteC5c(uint16_t wAddr, uint8_t byData);
void ApuWriteC5d(uint16_t wAddr, uint8_t byData);

// Non-zero switches the sound off.
extern int32_t APU_Mute;
// Non-zero when the host wants no samples: the sound frame then only advances what the
// program can read back (registers, length counters, the $4015 status) and outputs nothing.
extern int32_t ApuCountOnly;

// One recorded register write. Types 0x00-0x13 are $4000-$4013, APU_EVENT_CONTROL is $4015.
struct ApuEvent {
    int32_t time;
    uint8_t type;
    uint8_t data;
};
constexpr uint8_t APU_EVENT_CONTROL = 0x20;
constexpr int32_t APU_EVENT_MAX = 15000;

extern ApuEvent ApuEventQueue[APU_EVENT_MAX];
extern int32_t cur_event;
extern uint16_t entertime;

// $4015 at the start of the frame being synthesised, and as its events are applied.
extern uint8_t ApuCtrl;
extern uint8_t ApuCtrlNew;

// Quality rows (11025, 22050, 44100 samples per second); columns in the order of the settings.
extern int32_t ApuQuality;
extern const uint32_t ApuQual[3][7];
extern uint32_t ApuPulseMagic, ApuTriangleMagic, ApuNoiseMagic;
extern uint32_t ApuSamplesPerSync, ApuCyclesPerSample, ApuSampleRate, ApuCycleRate;

// One frame of samples per channel, channel k in wave_buffers[k - 1].
constexpr int APU_SAMPLES_MAX = 735;
extern uint8_t wave_buffers[5][APU_SAMPLES_MAX];

// Pulse channels.
extern uint8_t ApuC1a, ApuC1b, ApuC1c, ApuC1d;
extern const uint8_t *ApuC1Wave;
extern uint32_t ApuC1Freq, ApuC1Skip, ApuC1Index;
extern uint8_t ApuC1Atl;
extern uint8_t ApuC2a, ApuC2b, ApuC2c, ApuC2d;
extern const uint8_t *ApuC2Wave;
extern uint32_t ApuC2Freq, ApuC2Skip, ApuC2Index;
extern uint8_t ApuC2Atl;

// Triangle channel.
extern uint8_t ApuC3a, ApuC3b, ApuC3c, ApuC3d;
extern uint32_t ApuC3Skip, ApuC3Index;
extern uint8_t ApuC3Atl;
extern int32_t ApuC3Llc;
extern uint8_t ApuC3WriteLatency;
extern uint8_t ApuC3CounterStarted;

// Noise channel.
extern uint8_t ApuC4a, ApuC4b, ApuC4c, ApuC4d;
extern uint32_t ApuC4Sr, ApuC4Skip, ApuC4Index;
extern uint8_t ApuC4Atl;

// Sample (delta-coded) channel.
extern uint8_t ApuC5Reg[4];
extern uint8_t ApuC5Looping;
extern uint8_t ApuC5CurByte;
extern uint8_t ApuC5DpcmValue;
extern int32_t ApuC5Freq;
extern int32_t ApuC5Phaseacc;
extern uint16_t ApuC5Address, ApuC5CacheAddr;
extern int32_t ApuC5DmaLength, ApuC5CacheDmaLength;

// Constant tables.
extern const uint8_t pulse_25[32], pulse_50[32], pulse_75[32], pulse_87[32];
extern const uint8_t *const pulse_waves[4];
extern const uint8_t triangle_50[32];
extern const uint8_t ApuAtl[32];
extern const uint16_t ApuFreqLimit[8];
extern const uint32_t ApuNoiseFreq[16];
extern const uint32_t ApuDpcmCycles[16];

// Per-channel synthesis of one frame, and the event scans they use.
void ApuRenderingWave1();
void ApuRenderingWave2();
void ApuRenderingWave3();
void ApuRenderingWave4();
void ApuRenderingWave5();
// The same frames without samples, for a host that outputs none (ApuCountOnly).
void ApuCountingWave1();
void ApuCountingWave2();
void ApuCountingWave3();
void ApuCountingWave4();
void ApuCountingWave5();
int32_t ApuWriteWave1(int32_t cycles, int32_t start);
int32_t ApuWriteWave2(int32_t cycles, int32_t start);
int32_t ApuWriteWave3(int32_t cycles, int32_t start);
int32_t ApuWriteWave4(int32_t cycles, int32_t start);
int32_t ApuWriteWave5(int32_t cycles, int32_t start);

// Channel state back to its reset values (the sound reset calls them all).
void ApuResetPulses();
void ApuResetTriangle();
void ApuResetNoise();
void ApuResetSample();

// One output sample from the five channels' samples at the same index: their sum over five,
// truncated (0-181 with the channels' ranges). Every host mixes this way.
inline uint8_t ApuMix(const uint8_t *wave1, const uint8_t *wave2, const uint8_t *wave3,
                      const uint8_t *wave4, const uint8_t *wave5, int i) {
    unsigned sum = wave1[i] + wave2[i] + wave3[i] + wave4[i] + wave5[i];
    return static_cast<uint8_t>(sum / 5);
}

void Ombrix_pAPUInit();
void Ombrix_pAPUVsync();
void Ombrix_pAPUDone();

}  // namespace ombrix
