// The sound unit's saved state and the ranges a state may give it.
#include "sound/apu.h"

namespace ombrix {

namespace {

using S = APU_State;
constexpr int64_t kPhase = 0x1FFFFFFF;  // APU_PHASE_MASK: the phases keep 29 bits
// The steps the reset's quality gives for the smallest periods; the sample channel's bit
// period from its 16 rates (ApuDpcmCycles, 54-428 cycles in 16.16). A rate of 0 would stall
// its bit clock for ever.
constexpr int64_t kPulseStepMax = 0x513B3800;
constexpr int64_t kTriangleStepMax = 0x289D9C00;
constexpr int64_t kNoiseStepMax = 0x289D9C00 / 4;
constexpr int64_t kBitPeriodMin = int64_t{54} << 16, kBitPeriodMax = int64_t{428} << 16;
constexpr int64_t kSampleBits = (255 * 16 + 1) * 8;  // the longest sample, 32648 bits
constexpr int64_t kLinearMax = 127 * 64;             // the linear counter's load, 8128

constexpr StateField kFields[] = {
    STATE_POINTER(S, C1Wave, "ApuC1Wave", 32),
    STATE_POINTER(S, C2Wave, "ApuC2Wave", 32),
    STATE_VALUE(S, cur_event, "cur_event", 0, APU_EVENT_MAX),
    STATE_VALUE(S, C1Freq, "ApuC1Freq", 0, 2047),
    STATE_VALUE(S, C1Skip, "ApuC1Skip", 0, kPulseStepMax),
    STATE_VALUE(S, C1Index, "ApuC1Index", 0, kPhase),
    STATE_VALUE(S, C2Freq, "ApuC2Freq", 0, 2047),
    STATE_VALUE(S, C2Skip, "ApuC2Skip", 0, kPulseStepMax),
    STATE_VALUE(S, C2Index, "ApuC2Index", 0, kPhase),
    STATE_VALUE(S, C3Skip, "ApuC3Skip", 0, kTriangleStepMax),
    STATE_VALUE(S, C3Index, "ApuC3Index", 0, kPhase),
    STATE_VALUE(S, C3Llc, "ApuC3Llc", 0, kLinearMax),
    STATE_VALUE(S, C4Sr, "ApuC4Sr", 0, 0x1FF),
    STATE_VALUE(S, C4Skip, "ApuC4Skip", 0, kNoiseStepMax),
    STATE_VALUE(S, C4Index, "ApuC4Index", 0, kPhase),
    STATE_VALUE(S, C5Freq, "ApuC5Freq", kBitPeriodMin, kBitPeriodMax),
    STATE_VALUE(S, C5Phaseacc, "ApuC5Phaseacc", 0, kBitPeriodMax - 1),
    STATE_VALUE(S, C5DmaLength, "ApuC5DmaLength", 0, kSampleBits),
    STATE_VALUE(S, C5CacheDmaLength, "ApuC5CacheDmaLength", 0, kSampleBits),
    STATE_VALUE(S, entertime, "entertime", 0, UINT16_MAX),
    STATE_VALUE(S, C5Address, "ApuC5Address", 0, UINT16_MAX),
    STATE_VALUE(S, C5CacheAddr, "ApuC5CacheAddr", 0, UINT16_MAX),
    STATE_VALUE(S, FrameStep, "FrameStep", 0, UINT16_MAX),
    STATE_VALUE(S, Ctrl, "ApuCtrl", 0, 255),
    STATE_VALUE(S, CtrlNew, "ApuCtrlNew", 0, 255),
    STATE_VALUE(S, C1a, "ApuC1a", 0, 255),
    STATE_VALUE(S, C1b, "ApuC1b", 0, 255),
    STATE_VALUE(S, C1c, "ApuC1c", 0, 255),
    STATE_VALUE(S, C1d, "ApuC1d", 0, 255),
    STATE_VALUE(S, C1Atl, "ApuC1Atl", 0, 127),
    STATE_VALUE(S, C2a, "ApuC2a", 0, 255),
    STATE_VALUE(S, C2b, "ApuC2b", 0, 255),
    STATE_VALUE(S, C2c, "ApuC2c", 0, 255),
    STATE_VALUE(S, C2d, "ApuC2d", 0, 255),
    STATE_VALUE(S, C2Atl, "ApuC2Atl", 0, 127),
    STATE_VALUE(S, C3a, "ApuC3a", 0, 255),
    STATE_VALUE(S, C3b, "ApuC3b", 0, 255),
    STATE_VALUE(S, C3c, "ApuC3c", 0, 255),
    STATE_VALUE(S, C3d, "ApuC3d", 0, 255),
    STATE_VALUE(S, C3Atl, "ApuC3Atl", 0, 127),
    STATE_VALUE(S, C3WriteLatency, "ApuC3WriteLatency", 0, 3),
    STATE_VALUE(S, C3CounterStarted, "ApuC3CounterStarted", 0, 1),
    STATE_VALUE(S, C4a, "ApuC4a", 0, 255),
    STATE_VALUE(S, C4b, "ApuC4b", 0, 255),
    STATE_VALUE(S, C4c, "ApuC4c", 0, 255),
    STATE_VALUE(S, C4d, "ApuC4d", 0, 255),
    STATE_VALUE(S, C4Atl, "ApuC4Atl", 0, 254),
    STATE_VALUE(S, C5Reg, "ApuC5Reg", 0, 255),
    STATE_VALUE(S, C5Looping, "ApuC5Looping", 0, 0x40),
    STATE_VALUE(S, C5CurByte, "ApuC5CurByte", 0, 255),
    STATE_VALUE(S, C5DpcmValue, "ApuC5DpcmValue", 0, 63),
    STATE_VALUE(S, FrameIRQ_Enable, "FrameIRQ_Enable", 0, 1),
    STATE_VALUE(S, FrameIRQ_Flag, "FrameIRQ_Flag", 0, 0x40),
    STATE_VALUE(S, FrameIRQ_Request, "FrameIRQ_Request", 0, 1),
    STATE_VALUE(S, Reg, "APU_Reg", 0, 255),
    STATE_VALUE(S, Pad, "APU_Pad", 0, 0),
};
STATE_TABLE_COVERS(S, kFields);

// Flags that are one bit in a byte: the sample's loop bit as register 0 gives it, and the
// frame interrupt's bit 6.
const char *ApuCheck(const void *candidate) {
    const S &s = *static_cast<const S *>(candidate);
    if (s.C5Looping != 0 && s.C5Looping != 0x40) return "ApuC5Looping";
    if (s.FrameIRQ_Flag != 0 && s.FrameIRQ_Flag != 0x40) return "FrameIRQ_Flag";
    return nullptr;
}

}  // namespace

const StateStruct APU_Struct = STATE_STRUCT(Apu, kFields, ApuCheck);

}  // namespace ombrix
