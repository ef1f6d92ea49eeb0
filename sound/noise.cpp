// The noise channel: a short or long shift register clocked by a phase accumulator.
#include "sound/channel.h"

namespace ombrix {

namespace {

constexpr uint8_t kEnable = 0x08;
constexpr uint8_t kBase = 0x0C;

bool ShortMode() { return ApuC4c & 0x80; }

void NoisePeriod() {
    uint32_t period = ApuNoiseFreq[ApuC4c & 0x0F];
    ApuC4Skip = period ? ApuNoiseMagic / period : 0;
    // Writes to c and d both reload the length counter from d, doubled: d = 0x08 picks 127 and
    // loads 254, still within a byte.
    ApuC4Atl = static_cast<uint8_t>(ApuAtl[ApuC4d >> 3] * 2);
}

void NoiseRegister(int reg, uint8_t data) {
    switch (reg) {
        case 0: ApuC4a = data; break;
        case 1: ApuC4b = data; break;
        case 2:
            ApuC4c = data;
            ApuC4Sr = ShortMode() ? 0x1F : 0x1FF;
            NoisePeriod();
            break;
        default:
            ApuC4d = data;
            NoisePeriod();
            break;
    }
}

void NoiseControl(uint8_t data) {
    ApuCtrlNew = data;
    // Setting the bit again does not bring the count back; that takes a write to c or d.
    if (!(data & kEnable)) ApuC4Atl = 0;
}

// The shift register one step on: the feedback bit of the short or the long sequence.
uint32_t NoiseShifted(uint32_t sr, bool short_mode) {
    if (short_mode)
        sr |= ((sr ^ (sr >> 2)) & 1) << 5;
    else
        sr |= ((sr ^ (sr >> 4)) & 1) << 9;
    return sr >> 1;
}

// n samples between two events: the level and the step stay, only the shift register and
// the phase move. They are kept in locals, since the stores to the samples could alias them.
bool NoiseBlock(uint8_t *out, int32_t n) {
    if (!(ApuCtrlNew & kEnable)) {
        std::memset(out, 0, static_cast<size_t>(n));
        return true;
    }
    const uint8_t level = ApuC4Atl == 0 ? 0 : (ApuC4a & 0x10) ? 15 : (ApuC4a & 0x0F);
    const uint32_t skip = ApuC4Skip;
    const bool short_mode = ShortMode();
    uint32_t index = ApuC4Index;
    uint32_t sr = ApuC4Sr;
    for (int32_t k = 0; k < n; ++k) {
        const uint32_t phase = index + skip;
        if (phase > APU_PHASE_MASK) sr = NoiseShifted(sr, short_mode);
        index = phase & APU_PHASE_MASK;
        out[k] = (sr & 1) ? level : 0;
    }
    ApuC4Index = index;
    ApuC4Sr = sr;
    return true;
}

}  // namespace

int32_t ApuWriteWave4(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, NoiseRegister, NoiseControl);
}

void ApuRenderingWave4() {
    ApuRenderBlocks(wave_buffers[3], ApuWriteWave4, NoiseBlock);
    if (ApuC4Atl && !(ApuC4a & 0x20)) --ApuC4Atl;
}

void ApuCountingWave4() {
    ApuCountFrame(ApuWriteWave4, [] { return true; });
    if (ApuC4Atl && !(ApuC4a & 0x20)) --ApuC4Atl;
}

void ApuResetNoise() {
    ApuC4a = ApuC4b = ApuC4c = ApuC4d = 0;
    // A zero shift register feeds back only zeros, so the channel stays silent until a write to c
    // seeds it.
    ApuC4Sr = ApuC4Skip = ApuC4Index = 0;
    ApuC4Atl = 0;
}

}  // namespace ombrix
