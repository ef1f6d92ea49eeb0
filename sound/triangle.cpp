// The triangle channel: its length and linear counters count samples once they have started.
#include "sound/channel.h"
#include <algorithm>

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

// n samples while no register changes, as n calls of TriangleSample make them: the start-up
// wait sample by sample (it ends within three), then the run while the counters keep the
// channel audible, whose samples only step the phase, then zeros; the counters step in one go.
bool TriangleBlock(uint8_t *out, int32_t n) {
    if (ApuPeriod(ApuC3c, ApuC3d) < 8) return false;
    const bool hold = ApuC3a & 0x80;
    int32_t i = 0;
    for (; i < n && !ApuC3CounterStarted && !hold && ApuC3WriteLatency; ++i) TriangleSample(out[i]);
    const int32_t left = n - i;
    if (left == 0) return true;
    // Not started by now, the counters stand still for the block; started, they step before
    // each sample, and the channel is audible while both stay above zero (or the hold keeps
    // the length counter's part true).
    int32_t audible = 0;
    if (ApuCtrlNew & kEnable) {
        if (!ApuC3CounterStarted) {
            audible = (ApuC3Atl || hold) && ApuC3Llc ? left : 0;
        } else {
            int32_t run = static_cast<int32_t>(ApuC3Llc) - 1;
            if (!hold) run = std::min(run, static_cast<int32_t>(ApuC3Atl) - 1);
            audible = std::clamp(run, 0, left);
        }
    }
    uint32_t index = ApuC3Index;
    const uint32_t skip = ApuC3Skip;
    for (int32_t k = 0; k < audible; ++k) {
        index = (index + skip) & APU_PHASE_MASK;
        out[i + k] = triangle_50[index >> 24];
    }
    ApuC3Index = index;
    std::memset(out + i + audible, 0, static_cast<size_t>(left - audible));
    TriangleCounterSteps(left);
    return true;
}

}  // namespace

int32_t ApuWriteWave3(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, TriangleRegister, TriangleControl);
}

void ApuRenderingWave3() { ApuRenderBlocks(wave_buffers[2], ApuWriteWave3, TriangleBlock); }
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
