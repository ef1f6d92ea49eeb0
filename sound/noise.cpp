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
    if (!(data & kEnable)) ApuC4Atl = 0;
}

void NoiseShift() {
    if (ShortMode())
        ApuC4Sr |= ((ApuC4Sr ^ (ApuC4Sr >> 2)) & 1) << 5;
    else
        ApuC4Sr |= ((ApuC4Sr ^ (ApuC4Sr >> 4)) & 1) << 9;
    ApuC4Sr >>= 1;
}

bool NoiseSample(uint8_t &out) {
    if (!(ApuCtrlNew & kEnable)) {
        out = 0;
        return true;
    }
    uint32_t phase = ApuC4Index + ApuC4Skip;
    if (phase > APU_PHASE_MASK) NoiseShift();
    ApuC4Index = phase & APU_PHASE_MASK;
    if (ApuC4Atl == 0 || !(ApuC4Sr & 1))
        out = 0;
    else
        out = (ApuC4a & 0x10) ? 15 : (ApuC4a & 0x0F);
    return true;
}

}  // namespace

int32_t ApuWriteWave4(int32_t cycles, int32_t start) {
    return ApuScanEvents(kBase, cycles, start, NoiseRegister, NoiseControl);
}

void ApuRenderingWave4() {
    ApuRenderFrame(wave_buffers[3], ApuWriteWave4, NoiseSample);
    if (ApuC4Atl && !(ApuC4a & 0x20)) --ApuC4Atl;
}

void ApuCountingWave4() {
    ApuCountFrame(ApuWriteWave4, [] { return true; });
    if (ApuC4Atl && !(ApuC4a & 0x20)) --ApuC4Atl;
}

void ApuResetNoise() {
    ApuC4a = ApuC4b = ApuC4c = ApuC4d = 0;
    ApuC4Sr = ApuC4Skip = ApuC4Index = 0;
    ApuC4Atl = 0;
}

}  // namespace ombrix
