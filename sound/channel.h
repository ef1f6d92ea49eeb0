// What the five channel renderers share: the event scan and the per-sample frame loop.
#pragma once
#include <cstring>
#include "sound/apu.h"

namespace ombrix {

// Applies, in recorded order, the events from start on whose time the sample clock has passed
// (time < cycles): writes to the channel's registers (types base..base+3) go to reg, $4015
// writes to control. Returns the first event not reached.
template <typename Reg, typename Control>
inline int32_t ApuScanEvents(uint8_t base, int32_t cycles, int32_t start, Reg reg,
                             Control control) {
    int32_t e = start;
    for (; e < cur_event && ApuEventQueue[e].time < cycles; ++e) {
        const ApuEvent &event = ApuEventQueue[e];
        if ((event.type & 0xFC) == base)
            reg(event.type & 3, event.data);
        else if (event.type == APU_EVENT_CONTROL)
            control(event.data);
    }
    return e;
}

// One frame of a channel: before each sample the events it has reached are applied. sample
// returns false when the channel has fallen silent; the rest of the frame is then zero and no
// further events reach it.
template <typename Scan, typename Sample>
inline void ApuRenderFrame(uint8_t *out, Scan scan, Sample sample) {
    ApuCtrlNew = ApuCtrl;
    int32_t cycles = 0;
    int32_t next = 0;
    for (uint32_t i = 0; i < ApuSamplesPerSync; ++i) {
        cycles += static_cast<int32_t>(ApuCyclesPerSample);
        next = scan(cycles, next);
        if (!sample(out[i])) {
            std::memset(out + i, 0, ApuSamplesPerSync - i);
            return;
        }
    }
}

// The same frame in blocks: between two events a channel's registers stay, so block(out, n)
// makes the n samples up to the one whose scan reaches the next event in one go, or returns
// false, writing nothing, when the channel has fallen silent (the rest of the frame is then
// zero). Every event reaches the channel at the same sample as in ApuRenderFrame.
template <typename Scan, typename Block>
inline void ApuRenderBlocks(uint8_t *out, Scan scan, Block block) {
    ApuCtrlNew = ApuCtrl;
    const int32_t per = static_cast<int32_t>(ApuCyclesPerSample);
    const int32_t samples = static_cast<int32_t>(ApuSamplesPerSync);
    int32_t next = 0;
    for (int32_t i = 0; i < samples;) {
        next = scan((i + 1) * per, next);
        // The next event is applied by the scan of sample `until` (always a later one).
        int32_t until = next < cur_event ? ApuEventQueue[next].time / per : samples;
        if (until > samples) until = samples;
        if (!block(out + i, until - i)) {
            std::memset(out + i, 0, samples - i);
            return;
        }
        i = until;
    }
}

// The same frame for a host that takes no samples: every event reaches the channel at the
// same sample as in ApuRenderFrame and the channel falls silent at the same point, so its
// registers and counters end as they would, but no sample is made. For channels whose
// silence test (live) changes only with their events, so only the samples that apply an
// event are visited.
template <typename Scan, typename Live>
inline void ApuCountFrame(Scan scan, Live live) {
    ApuCtrlNew = ApuCtrl;
    const int32_t per = static_cast<int32_t>(ApuCyclesPerSample);
    const int32_t samples = static_cast<int32_t>(ApuSamplesPerSync);
    int32_t next = 0;
    for (int32_t i = 0; i < samples;) {
        next = scan((i + 1) * per, next);
        if (!live() || next >= cur_event) return;
        // The first sample whose scan reaches the next event (always a later one).
        i = ApuEventQueue[next].time / per;
    }
}

// The period the pulse and triangle channels take from registers c and d.
inline uint32_t ApuPeriod(uint8_t c, uint8_t d) { return (d & 7u) * 256u + c; }

constexpr uint32_t APU_PHASE_MASK = 0x1FFFFFFF;

}  // namespace ombrix
