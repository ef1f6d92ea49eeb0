// The triangle channel: its length and linear counters count samples once they have started.
#include "sound/channel.h"

namespace ombrix {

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

// What `samples` calls of TriangleCounters do while no register changes: the start-up wait
// takes its samples first (the one that ends it counts nothing), the counters the rest.
void TriangleCounterSteps(int32_t samples) {
    const bool hold = ApuC3a & 0x80;
    if (!ApuC3CounterStarted) {
        if (hold || !ApuC3WriteLatency) return;
        if (samples < ApuC3WriteLatency) {
            ApuC3WriteLatency = static_cast<uint8_t>(ApuC3WriteLatency - samples);
            return;
        }
        samples -= ApuC3WriteLatency;
        ApuC3WriteLatency = 0;
        ApuC3CounterStarted = 1;
    }
    if (!hold) ApuC3Atl = samples >= ApuC3Atl ? 0 : static_cast<uint8_t>(ApuC3Atl - samples);
    ApuC3Llc = samples >= ApuC3Llc ? 0 : ApuC3Llc - samples;
}

}  // namespace

int32_t ApuWriteWave3(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, TriangleRegister, TriangleControl);
}

void ApuRenderingWave3() { ApuRenderFrame(wave_buffers[2], ApuWriteWave3, TriangleSample); }
// A frame without samples, from event to event: between two events the registers stay, so
// the short-period stop is tested once and the counters step in one go.
void ApuCountingWave3() {
    ApuCtrlNew = ApuCtrl;
    const int32_t per = static_cast<int32_t>(ApuCyclesPerSample);
    const int32_t samples = static_cast<int32_t>(ApuSamplesPerSync);
    int32_t next = 0;
    for (int32_t i = 0; i < samples;) {
        next = ApuWriteWave3((i + 1) * per, next);
        if (ApuPeriod(ApuC3c, ApuC3d) < 8) return;
        // The next event is applied by the scan of sample `until` (always a later one).
        int32_t until = next < cur_event ? ApuEventQueue[next].time / per : samples;
        if (until > samples) until = samples;
        TriangleCounterSteps(until - i);
        i = until;
    }
}

// The phase and its step are left as they are.
void ApuResetTriangle() {
    ApuC3a = ApuC3b = ApuC3c = ApuC3d = 0;
    ApuC3Atl = 0;
    ApuC3Llc = 0;
    ApuC3WriteLatency = 3;
    ApuC3CounterStarted = 0;
}

}  // namespace ombrix
