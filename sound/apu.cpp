// Sound register capture: the timed event queue, the quality settings and the sound frame.
#include "sound/apu.h"
#include <cstring>
#include "core/host.h"
#include "cpu/k6502.h"

namespace ombrix {

APU_State Apu;
ApuEvent ApuEventQueue[APU_EVENT_MAX];
APU_Host ApuHost;
uint8_t wave_buffers[5][APU_SAMPLES_MAX];

// Only row 2 is ever used; the slower rows are the same clocks scaled to their sample rate.
// The last column is processor cycles per output sample in 16.16 fixed point (1789773 x 65536 /
// rate), so a sample-channel bit of rate r lasts ApuDpcmCycles[r] processor cycles.
const uint32_t ApuQual[3][7] = {
    {0xA2767000u, 0xA2767000u, 0xA2767000u, 183, 164, 11025, 10638963},
    {0x513B3800u, 0x513B3800u, 0x513B3800u, 367, 82, 22050, 5319481},
    {0x289D9C00u, 0x289D9C00u, 0x289D9C00u, 735, 41, 44100, 2659741},
};

// The queue fills only while the sound is muted: no frame empties it, and $4015 writes go on
// being recorded. A run of three or more $4015 writes that the channels all see between the
// same two samples has the effect of two: the AND of the run (every counter any of them
// cleared is cleared, and a sample that any of them stopped restarts with the last) followed
// by the last write. Collapsing such runs keeps every audible effect.
static int32_t ApuSampleSlot(int32_t time) {
    int32_t per = static_cast<int32_t>(ApuCyclesPerSample);
    return time < per ? 0 : time / per;
}

static int32_t ApuControlRunEnd(int32_t start) {
    int32_t end = start + 1;
    if (ApuEventQueue[start].type != APU_EVENT_CONTROL) return end;
    int32_t slot = ApuSampleSlot(ApuEventQueue[start].time);
    while (end < cur_event && ApuEventQueue[end].type == APU_EVENT_CONTROL &&
           ApuSampleSlot(ApuEventQueue[end].time) == slot)
        ++end;
    return end;
}

static bool ApuCompactQueue() {
    int32_t out = 0;
    for (int32_t e = 0; e < cur_event;) {
        int32_t end = ApuControlRunEnd(e);
        if (end - e >= 3) {
            uint8_t all = 0xFF;
            for (int32_t k = e; k < end; ++k) all &= ApuEventQueue[k].data;
            ApuEvent last = ApuEventQueue[end - 1];
            ApuEventQueue[out] = ApuEventQueue[e];
            ApuEventQueue[out++].data = all;
            ApuEventQueue[out++] = last;
        } else {
            while (e < end) ApuEventQueue[out++] = ApuEventQueue[e++];
        }
        e = end;
    }
    cur_event = out;
    return cur_event < APU_EVENT_MAX;
}

// The time is taken within the processor's current burst: the bursts of a frame all count
// from the same small base, so every write lands before the next frame's first sample.
static void ApuRecord(uint8_t type, uint8_t data) {
    if (cur_event >= APU_EVENT_MAX && !ApuCompactQueue()) return;
    int32_t time = static_cast<int32_t>(entertime) - static_cast<int32_t>(g_wPassedClocks);
    ApuEventQueue[cur_event++] = ApuEvent{time, type, data};
}

void ApuWriteC1a(uint16_t, uint8_t byData) { ApuRecord(0x00, byData); }
void ApuWriteC1b(uint16_t, uint8_t byData) { ApuRecord(0x01, byData); }
void ApuWriteC1c(uint16_t, uint8_t byData) { ApuRecord(0x02, byData); }
void ApuWriteC1d(uint16_t, uint8_t byData) { ApuRecord(0x03, byData); }
void ApuWriteC2a(uint16_t, uint8_t byData) { ApuRecord(0x04, byData); }
void ApuWriteC2b(uint16_t, uint8_t byData) { ApuRecord(0x05, byData); }
void ApuWriteC2c(uint16_t, uint8_t byData) { ApuRecord(0x06, byData); }
void ApuWriteC2d(uint16_t, uint8_t byData) { ApuRecord(0x07, byData); }
void ApuWriteC3a(uint16_t, uint8_t byData) { ApuRecord(0x08, byData); }
void ApuWriteC3b(uint16_t, uint8_t byData) { ApuRecord(0x09, byData); }
void ApuWriteC3c(uint16_t, uint8_t byData) { ApuRecord(0x0A, byData); }
void ApuWriteC3d(uint16_t, uint8_t byData) { ApuRecord(0x0B, byData); }
void ApuWriteC4a(uint16_t, uint8_t byData) { ApuRecord(0x0C, byData); }
void ApuWriteC4b(uint16_t, uint8_t byData) { ApuRecord(0x0D, byData); }
void ApuWriteC4c(uint16_t, uint8_t byData) { ApuRecord(0x0E, byData); }
void ApuWriteC4d(uint16_t, uint8_t byData) { ApuRecord(0x0F, byData); }
void ApuWriteC5a(uint16_t, uint8_t byData) { ApuRecord(0x10, byData); }
void ApuWriteC5b(uint16_t, uint8_t byData) { ApuRecord(0x11, byData); }
void ApuWriteC5c(uint16_t, uint8_t byData) { ApuRecord(0x12, byData); }
void ApuWriteC5d(uint16_t, uint8_t byData) { ApuRecord(0x13, byData); }
void ApuWriteControl(uint16_t, uint8_t byData) { ApuRecord(APU_EVENT_CONTROL, byData); }

ApuWriteFunc pAPUSoundRegs[20] = {
    ApuWriteC1a, ApuWriteC1b, ApuWriteC1c, ApuWriteC1d, ApuWriteC2a, ApuWriteC2b, ApuWriteC2c,
    ApuWriteC2d, ApuWriteC3a, ApuWriteC3b, ApuWriteC3c, ApuWriteC3d, ApuWriteC4a, ApuWriteC4b,
    ApuWriteC4c, ApuWriteC4d, ApuWriteC5a, ApuWriteC5b, ApuWriteC5c, ApuWriteC5d,
};

static void ApuSelectQuality(int32_t quality) {
    ApuQuality = quality;
    const uint32_t *row = ApuQual[quality];
    ApuPulseMagic = row[0];
    ApuTriangleMagic = row[1];
    ApuNoiseMagic = row[2];
    ApuSamplesPerSync = row[3];
    ApuCyclesPerSample = row[4];
    ApuSampleRate = row[5];
    ApuCycleRate = row[6];
}

void Ombrix_pAPUInit() {
    Ombrix_SoundInit();
    ApuSelectQuality(2);
    Ombrix_SoundOpen(static_cast<int>(ApuSamplesPerSync), static_cast<int>(ApuSampleRate));
    ApuCtrlNew = ApuCtrl = 0;
    ApuResetPulses();
    ApuResetTriangle();
    ApuResetNoise();
    ApuResetSample();
    std::memset(wave_buffers, 0, sizeof wave_buffers);
    entertime = g_wPassedClocks;
    cur_event = 0;
}

// A frame without samples, for a host that takes none.
static void ApuCountFrames() {
    ApuCountingWave1();
    ApuCountingWave2();
    ApuCountingWave3();
    ApuCountingWave4();
    ApuCountingWave5();
    ApuCtrl = ApuCtrlNew;
    entertime = g_wPassedClocks;
    cur_event = 0;
}

void Ombrix_pAPUVsync() {
    if (ApuCountOnly) {
        ApuCountFrames();
        return;
    }
    ApuRenderingWave1();
    ApuRenderingWave2();
    ApuRenderingWave3();
    ApuRenderingWave4();
    ApuRenderingWave5();
    // The sample channel's scan never ends early, so it has seen every $4015 write.
    ApuCtrl = ApuCtrlNew;
    Ombrix_SoundOutput(static_cast<int>(ApuSamplesPerSync), wave_buffers[0], wave_buffers[1],
                       wave_buffers[2], wave_buffers[3], wave_buffers[4]);
    entertime = g_wPassedClocks;
    cur_event = 0;
}

void Ombrix_pAPUDone() { Ombrix_SoundClose(); }

}  // namespace ombrix
