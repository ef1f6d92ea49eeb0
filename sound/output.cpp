// The output stage: a first-order high-pass of the mix, centred on 128 and kept in 0-255.
#include "sound/output.h"
#include <cmath>

namespace ombrix {

Output_Filter OutputFilter;

namespace {

constexpr int kShift = 16;
constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

// y[n] = a (y[n-1] + x[n] - x[n-1]), a = RC / (RC + dt), in Q16.
const int64_t kCoefficient =
    std::llround((1.0 / (2.0 * kPi * OUTPUT_HIGHPASS_HZ)) /
                 (1.0 / (2.0 * kPi * OUTPUT_HIGHPASS_HZ) + 1.0 / kRate) * (1 << kShift));

using F = Output_Filter;
// The last mix is a byte in Q16; the level is far inside this, which keeps the filter's
// product within 64 bits whatever a state holds.
constexpr int64_t kLevelLimit = int64_t{1} << 40;
constexpr StateField kFields[] = {
    STATE_VALUE(F, LastIn, "Output_LastIn", 0, int64_t{255} << kShift),
    STATE_VALUE(F, Level, "Output_Level", -kLevelLimit, kLevelLimit),
    STATE_VALUE(F, Primed, "Output_Primed", 0, 1),
    STATE_VALUE(F, Pad, "Output_Pad", 0, 0),
};
STATE_TABLE_COVERS(F, kFields);

}  // namespace

const StateStruct Output_Struct = STATE_STRUCT(OutputFilter, kFields, nullptr);

void Output_Reset() {
    Output_LastIn = 0;
    Output_Level = 0;
    Output_Primed = false;
}

namespace {

// One step of the filter on a level and last input held by the caller.
inline uint8_t Filter(uint8_t mix, int64_t &level, int64_t &last_in) {
    const int64_t in = static_cast<int64_t>(mix) << kShift;
    level = (kCoefficient * (level + in - last_in)) >> kShift;
    last_in = in;
    int64_t out = OUTPUT_MIDPOINT + ((level + (1 << (kShift - 1))) >> kShift);
    // Only all five channels at full swing overshoot; clip rather than wrap round.
    if (out < 0) out = 0;
    if (out > 255) out = 255;
    return static_cast<uint8_t>(out);
}

}  // namespace

uint8_t Output_Sample(uint8_t mix) {
    uint8_t out;
    Output_Samples(&mix, &out, 1);
    return out;
}

void Output_Samples(const uint8_t *mix, uint8_t *out, size_t count) {
    if (count == 0) return;
    if (!Output_Primed) {
        Output_LastIn = static_cast<int64_t>(mix[0]) << kShift;
        Output_Primed = true;
    }
    // The filter's state in locals for the run: the stores to `out` could alias it.
    int64_t level = Output_Level, last_in = Output_LastIn;
    for (size_t i = 0; i < count; ++i) out[i] = Filter(mix[i], level, last_in);
    Output_Level = level;
    Output_LastIn = last_in;
}

}  // namespace ombrix
