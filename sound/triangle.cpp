// The triangle channel: its length and linear counters count samples once they have started.
#include "sound/channel.h"

namespace ombrix {

uint8_t ApuC3a, ApuC3b, ApuC3c, ApuC3d;
uint32_t ApuC3Skip, ApuC3Index;
uint8_t ApuC3Atl;
int32_t ApuC3Llc;
uint8_t ApuC3WriteLatency = 3;
uint8_t ApuC3CounterStarted;

namespace {

constexpr uint8_t kEnable = 0x04;
constexpr uint8_t kBase = 0x08;

void TriangleStep() {
    uint32_t period = ApuPeriod(ApuC3c, ApuC3d);
    ApuC3Skip = period ? ApuTriangleMagic / period : 0;
}

void TriangleRegister(int reg, uint8_t data) {
    switch (reg) {
        case 0:
            ApuC3a = data;
            ApuC3Llc = (data & 0x7F) * 64;
            break;
        case 1: ApuC3b = data; break;
        case 2:
            ApuC3c = data;
            TriangleStep();
            break;
        default:
            ApuC3d = data;
            ApuC3Atl = ApuAtl[data >> 3];
            TriangleStep();
            break;
    }
}

void TriangleControl(uint8_t data) {
    ApuCtrlNew = data;
    if (!(data & kEnable)) {
        ApuC3Atl = 0;
        ApuC3Llc = 0;
    }
}

// The counters wait until bit 7 of a has been clear for three samples; from then on they run
// for good (until reset), one step per sample.
void TriangleCounters() {
    bool hold = ApuC3a & 0x80;
    if (!ApuC3CounterStarted) {
        if (!hold && ApuC3WriteLatency && --ApuC3WriteLatency == 0) ApuC3CounterStarted = 1;
        return;
    }
    if (ApuC3Atl && !hold) --ApuC3Atl;
    if (ApuC3Llc) --ApuC3Llc;
}

bool TriangleSample(uint8_t &out) {
    if (ApuPeriod(ApuC3c, ApuC3d) < 8) return false;
    TriangleCounters();
    bool hold = ApuC3a & 0x80;
    if (!(ApuCtrlNew & kEnable) || (ApuC3Atl == 0 && !hold) || ApuC3Llc == 0) {
        out = 0;
        return true;
    }
    ApuC3Index = (ApuC3Index + ApuC3Skip) & APU_PHASE_MASK;
    out = triangle_50[ApuC3Index >> 24];
    return true;
}

// The counters run sample by sample, so the frame is walked as when sampling; only the
// phase and the output are left out.
bool TriangleCount(uint8_t &out) {
    if (ApuPeriod(ApuC3c, ApuC3d) < 8) return false;
    TriangleCounters();
    out = 0;
    return true;
}

}  // namespace

int32_t ApuWriteWave3(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, TriangleRegister, TriangleControl);
}

void ApuRenderingWave3() { ApuRenderFrame(wave_buffers[2], ApuWriteWave3, TriangleSample); }
void ApuCountingWave3() { ApuRenderFrame(wave_buffers[2], ApuWriteWave3, TriangleCount); }

// The phase and its step are left as they are.
void ApuResetTriangle() {
    ApuC3a = ApuC3b = ApuC3c = ApuC3d = 0;
    ApuC3Atl = 0;
    ApuC3Llc = 0;
    ApuC3WriteLatency = 3;
    ApuC3CounterStarted = 0;
}

}  // namespace ombrix
