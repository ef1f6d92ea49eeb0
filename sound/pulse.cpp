// The two pulse channels: duty table, period limit and a length counter in frames.
#include "sound/channel.h"

namespace ombrix {

namespace {

// Both channels run the same code over their own globals.
struct Pulse {
    uint8_t &a, &b, &c, &d;
    const uint8_t *&wave;
    uint32_t &freq, &skip, &index;
    uint8_t &atl;
    uint8_t enable;  // its bit in $4015
    uint8_t base;    // event type of its register a
    uint8_t *out;
};

Pulse pulse1{ApuC1a,    ApuC1b,     ApuC1c,   ApuC1d, ApuC1Wave, ApuC1Freq,
             ApuC1Skip, ApuC1Index, ApuC1Atl, 0x01,   0x00,      wave_buffers[0]};
Pulse pulse2{ApuC2a,    ApuC2b,     ApuC2c,   ApuC2d, ApuC2Wave, ApuC2Freq,
             ApuC2Skip, ApuC2Index, ApuC2Atl, 0x02,   0x04,      wave_buffers[1]};

void PulseRegister(Pulse &p, int reg, uint8_t data) {
    switch (reg) {
        case 0:
            p.a = data;
            p.wave = pulse_waves[data >> 6];
            return;
        case 1: p.b = data; return;
        case 2: p.c = data; break;
        default: p.d = data; break;
    }
    // Both period registers reload the length counter.
    p.freq = ApuPeriod(p.c, p.d);
    p.atl = ApuAtl[p.d >> 3];
    p.skip = p.freq ? (ApuPulseMagic * 2u) / p.freq : 0;
}

void PulseControl(Pulse &p, uint8_t data) {
    ApuCtrlNew = data;
    if (!(data & p.enable)) p.atl = 0;
}

int32_t PulseScan(Pulse &p, int32_t cycles, int32_t start) {
    return ApuScanEvents(
        p.base, cycles, start, [&p](int reg, uint8_t data) { PulseRegister(p, reg, data); },
        [&p](uint8_t data) { PulseControl(p, data); });
}

// Periods below 8, or above the sweep limit unless b's negate bit lifts it, silence the
// channel for the rest of the frame.
bool PulseInRange(const Pulse &p) {
    if (p.freq < 8) return false;
    return (p.b & 0x08) || p.freq <= ApuFreqLimit[p.b & 7];
}

// n samples between two events. The channel's registers are read once into locals: the
// stores to the samples could otherwise alias them and make every sample load them again.
bool PulseBlock(Pulse &p, uint8_t *out, int32_t n) {
    if (!PulseInRange(p)) return false;
    if (!((ApuCtrlNew & p.enable) && (p.atl || (p.a & 0x20)))) {
        std::memset(out, 0, static_cast<size_t>(n));
        return true;
    }
    const uint32_t skip = p.skip;
    const unsigned volume = p.a & 0x0Fu;
    if (volume == 0) {
        // A run of constant level: only the phase moves, n steps in one (the phase wraps at
        // 2^29, which divides the 2^32 the product wraps at).
        p.index = (p.index + static_cast<uint32_t>(n) * skip) & APU_PHASE_MASK;
        std::memset(out, 0, static_cast<size_t>(n));
        return true;
    }
    const uint8_t *const wave = p.wave;
    uint32_t index = p.index;
    for (int32_t k = 0; k < n; ++k) {
        index = (index + skip) & APU_PHASE_MASK;
        out[k] = static_cast<uint8_t>(wave[index >> 24] * volume);
    }
    p.index = index;
    return true;
}

void PulseRender(Pulse &p) {
    ApuRenderBlocks(
        p.out, [&p](int32_t cycles, int32_t next) { return PulseScan(p, cycles, next); },
        [&p](uint8_t *out, int32_t n) { return PulseBlock(p, out, n); });
    // The length counter steps once per frame whatever the hold bit says.
    if (p.atl) --p.atl;
}

void PulseCount(Pulse &p) {
    ApuCountFrame([&p](int32_t cycles, int32_t next) { return PulseScan(p, cycles, next); },
                  [&p] { return PulseInRange(p); });
    if (p.atl) --p.atl;
}

void PulseReset(Pulse &p) {
    p.a = p.b = p.c = p.d = 0;
    p.wave = pulse_50;
    p.freq = p.skip = p.index = 0;
    p.atl = 0;
}

}  // namespace

int32_t ApuWriteWave1(int32_t cycles, int32_t start) { return PulseScan(pulse1, cycles, start); }
int32_t ApuWriteWave2(int32_t cycles, int32_t start) { return PulseScan(pulse2, cycles, start); }
void ApuRenderingWave1() { PulseRender(pulse1); }
void ApuRenderingWave2() { PulseRender(pulse2); }
void ApuCountingWave1() { PulseCount(pulse1); }
void ApuCountingWave2() { PulseCount(pulse2); }

void ApuResetPulses() {
    PulseReset(pulse1);
    PulseReset(pulse2);
}

}  // namespace ombrix
