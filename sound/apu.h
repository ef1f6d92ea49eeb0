// The sound unit: register capture into a timed event queue and per-frame synthesis.
#pragma once
#include <cstdint>
#include "core/statefields.h"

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

// One recorded register write. Types 0x00-0x13 are $4000-$4013, APU_EVENT_CONTROL is $4015.
struct ApuEvent {
    int32_t time;
    uint8_t type;
    uint8_t data;
};
constexpr uint8_t APU_EVENT_CONTROL = 0x20;
constexpr int32_t APU_EVENT_MAX = 15000;

// The pulse channels' duty tables.
extern const uint8_t pulse_25[32], pulse_50[32], pulse_75[32], pulse_87[32];

// The sound unit's state, the frame counter's with it: saved whole in a state. The event
// queue (ApuEventQueue) is saved beside it, as many events as cur_event says.
struct APU_State {
    const uint8_t *C1Wave = pulse_50;  // pulse 1's duty table (one of pulse_waves)
    const uint8_t *C2Wave = pulse_50;  // pulse 2's
    int32_t cur_event;                 // events recorded so far this frame
    uint32_t C1Freq;                   // pulse 1's period, 0-2047
    uint32_t C1Skip;                   // its phase step per sample
    uint32_t C1Index;                  // its phase, 29 bits
    uint32_t C2Freq;                   // the same three for pulse 2
    uint32_t C2Skip;
    uint32_t C2Index;
    uint32_t C3Skip;             // the triangle's phase step per sample
    uint32_t C3Index;            // its phase, 29 bits
    int32_t C3Llc;               // its linear counter in samples (register value x 64)
    uint32_t C4Sr;               // the noise shift register, 9 bits
    uint32_t C4Skip;             // its clock step per sample
    uint32_t C4Index;            // its clock phase, 29 bits
    int32_t C5Freq;              // the sample channel's bit period, cycles in 16.16
    int32_t C5Phaseacc;          // cycles to its next bit, 16.16
    int32_t C5DmaLength;         // bits of the sample left to play
    int32_t C5CacheDmaLength;    // bits of a sample as the length register gives them
    uint16_t entertime;          // the burst clock at the start of the frame's recording
    uint16_t C5Address;          // the next sample byte's address
    uint16_t C5CacheAddr;        // a sample's start as the address register gives it
    uint16_t FrameStep;          // frame counter: cycles since its last interrupt or reset
    uint8_t Ctrl;                // $4015 at the start of the frame being synthesised
    uint8_t CtrlNew;             // ... and as its events are applied
    uint8_t C1a, C1b, C1c, C1d;  // pulse 1's registers $4000-$4003
    uint8_t C1Atl;               // its length counter, in frames
    uint8_t C2a, C2b, C2c, C2d;  // pulse 2's registers $4004-$4007
    uint8_t C2Atl;               // its length counter
    uint8_t C3a, C3b, C3c, C3d;  // the triangle's registers $4008-$400B
    uint8_t C3Atl;               // its length counter, in samples
    uint8_t C3WriteLatency = 3;  // samples until its counters start (3 after reset)
    uint8_t C3CounterStarted;    // 1 once they have
    uint8_t C4a, C4b, C4c, C4d;  // the noise's registers $400C-$400F
    uint8_t C4Atl;               // its length counter, in frames (x 2)
    uint8_t C5Reg[4];            // the sample channel's registers $4010-$4013
    uint8_t C5Looping;           // $40 when the sample starts again at its end
    uint8_t C5CurByte;           // the sample byte being played
    uint8_t C5DpcmValue;         // its output level, 0-63
    uint8_t FrameIRQ_Enable;     // frame counter: 1 while its interrupt is enabled by $4017
    uint8_t FrameIRQ_Flag;       // bit 6: its interrupt happened and $4015 has not reported it
    uint8_t FrameIRQ_Request;    // 1: its interrupt is asked of the processor, not yet taken.
                                 // Kept apart from IRQ_State, so that disabling the interrupt
                                 // or reading $4015 withdraws it without a board's request
    uint8_t Reg[0x18];           // last value written to each of $4000-$4017 (0x16: the strobe)
    uint8_t Pad[2];              // up to the pointers' alignment; always 0
};
extern APU_State Apu;

// The sound unit's state struct and its field table, for the state list.
extern const StateStruct APU_Struct;

extern ApuEvent ApuEventQueue[APU_EVENT_MAX];

inline int32_t &cur_event = Apu.cur_event;
inline uint16_t &entertime = Apu.entertime;
inline uint8_t &ApuCtrl = Apu.Ctrl;
inline uint8_t &ApuCtrlNew = Apu.CtrlNew;
inline uint8_t &ApuC1a = Apu.C1a;
inline uint8_t &ApuC1b = Apu.C1b;
inline uint8_t &ApuC1c = Apu.C1c;
inline uint8_t &ApuC1d = Apu.C1d;
inline const uint8_t *&ApuC1Wave = Apu.C1Wave;
inline uint32_t &ApuC1Freq = Apu.C1Freq;
inline uint32_t &ApuC1Skip = Apu.C1Skip;
inline uint32_t &ApuC1Index = Apu.C1Index;
inline uint8_t &ApuC1Atl = Apu.C1Atl;
inline uint8_t &ApuC2a = Apu.C2a;
inline uint8_t &ApuC2b = Apu.C2b;
inline uint8_t &ApuC2c = Apu.C2c;
inline uint8_t &ApuC2d = Apu.C2d;
inline const uint8_t *&ApuC2Wave = Apu.C2Wave;
inline uint32_t &ApuC2Freq = Apu.C2Freq;
inline uint32_t &ApuC2Skip = Apu.C2Skip;
inline uint32_t &ApuC2Index = Apu.C2Index;
inline uint8_t &ApuC2Atl = Apu.C2Atl;
inline uint8_t &ApuC3a = Apu.C3a;
inline uint8_t &ApuC3b = Apu.C3b;
inline uint8_t &ApuC3c = Apu.C3c;
inline uint8_t &ApuC3d = Apu.C3d;
inline uint32_t &ApuC3Skip = Apu.C3Skip;
inline uint32_t &ApuC3Index = Apu.C3Index;
inline uint8_t &ApuC3Atl = Apu.C3Atl;
inline int32_t &ApuC3Llc = Apu.C3Llc;
inline uint8_t &ApuC3WriteLatency = Apu.C3WriteLatency;
inline uint8_t &ApuC3CounterStarted = Apu.C3CounterStarted;
inline uint8_t &ApuC4a = Apu.C4a;
inline uint8_t &ApuC4b = Apu.C4b;
inline uint8_t &ApuC4c = Apu.C4c;
inline uint8_t &ApuC4d = Apu.C4d;
inline uint32_t &ApuC4Sr = Apu.C4Sr;
inline uint32_t &ApuC4Skip = Apu.C4Skip;
inline uint32_t &ApuC4Index = Apu.C4Index;
inline uint8_t &ApuC4Atl = Apu.C4Atl;
inline uint8_t (&ApuC5Reg)[4] = Apu.C5Reg;
inline uint8_t &ApuC5Looping = Apu.C5Looping;
inline uint8_t &ApuC5CurByte = Apu.C5CurByte;
inline uint8_t &ApuC5DpcmValue = Apu.C5DpcmValue;
inline int32_t &ApuC5Freq = Apu.C5Freq;
inline int32_t &ApuC5Phaseacc = Apu.C5Phaseacc;
inline uint16_t &ApuC5Address = Apu.C5Address;
inline uint16_t &ApuC5CacheAddr = Apu.C5CacheAddr;
inline int32_t &ApuC5DmaLength = Apu.C5DmaLength;
inline int32_t &ApuC5CacheDmaLength = Apu.C5CacheDmaLength;
inline uint16_t &FrameStep = Apu.FrameStep;
inline uint8_t &FrameIRQ_Enable = Apu.FrameIRQ_Enable;
inline uint8_t &FrameIRQ_Flag = Apu.FrameIRQ_Flag;
inline uint8_t &FrameIRQ_Request = Apu.FrameIRQ_Request;
inline uint8_t (&APU_Reg)[0x18] = Apu.Reg;

// The host's choices and what the reset derives from them: not saved in a state.
struct APU_Host {
    int32_t Mute;       // non-zero switches the sound off
    int32_t CountOnly;  // non-zero when the host wants no samples: the sound frame then only
                        // advances what the program can read back (registers, length
                        // counters, the $4015 status) and outputs nothing
    int32_t Quality;    // the row of ApuQual in force (always 2)
    uint32_t PulseMagic, TriangleMagic, NoiseMagic;  // phase steps per sample at period 1
    uint32_t SamplesPerSync;                         // samples per frame
    uint32_t CyclesPerSample;                        // processor cycles per sample
    uint32_t SampleRate;                             // samples per second
    uint32_t CycleRate;                              // processor cycles per sample in 16.16
};
extern APU_Host ApuHost;
inline int32_t &APU_Mute = ApuHost.Mute;
inline int32_t &ApuCountOnly = ApuHost.CountOnly;
inline int32_t &ApuQuality = ApuHost.Quality;
inline uint32_t &ApuPulseMagic = ApuHost.PulseMagic;
inline uint32_t &ApuTriangleMagic = ApuHost.TriangleMagic;
inline uint32_t &ApuNoiseMagic = ApuHost.NoiseMagic;
inline uint32_t &ApuSamplesPerSync = ApuHost.SamplesPerSync;
inline uint32_t &ApuCyclesPerSample = ApuHost.CyclesPerSample;
inline uint32_t &ApuSampleRate = ApuHost.SampleRate;
inline uint32_t &ApuCycleRate = ApuHost.CycleRate;

// Quality rows (11025, 22050, 44100 samples per second); columns in the order of the settings.
extern const uint32_t ApuQual[3][7];

// One frame of samples per channel, channel k in wave_buffers[k - 1].
constexpr int APU_SAMPLES_MAX = 735;
extern uint8_t wave_buffers[5][APU_SAMPLES_MAX];

// Constant tables.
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

// Needs `count` samples of each channel; writes their ApuMix to out.
inline void ApuMixSamples(int count, const uint8_t *wave1, const uint8_t *wave2,
                          const uint8_t *wave3, const uint8_t *wave4, const uint8_t *wave5,
                          uint8_t *out) {
    for (int i = 0; i < count; ++i) out[i] = ApuMix(wave1, wave2, wave3, wave4, wave5, i);
}

void Ombrix_pAPUInit();
void Ombrix_pAPUVsync();
void Ombrix_pAPUDone();

}  // namespace ombrix
