// Reading the integration's variables from memory and applying the scenario's terms.
#include "lib/rewards.h"
#include <bit>
#include <cstdlib>
#include "lib/ombrix.h"

namespace ombrix::lib {

namespace {

// Computes rewards and the end of an episode from variables in the console's memory. The
// constructor checks the variables and turns the scenario's names into indices and operations, so
// bad definitions throw there and the per-frame work needs no lookups by name. Start records the
// baseline; each Frame then reads the variables, measures the terms against the previous values
// and makes the new values the next baseline. Start must therefore run before an episode's first
// Frame, or deltas reach back to older values.
struct OpName {
    const char *name;
    Rewards::Op op;
};
const OpName kOps[] = {
    {"equal", Rewards::Op::Equal},
    {"not-equal", Rewards::Op::NotEqual},
    {"less-than", Rewards::Op::Less},
    {"greater-than", Rewards::Op::Greater},
    {"less-or-equal", Rewards::Op::LessEqual},
    {"greater-or-equal", Rewards::Op::GreaterEqual},
    {"zero", Rewards::Op::Zero},
    {"nonzero", Rewards::Op::Nonzero},
    {"positive", Rewards::Op::Positive},
    {"negative", Rewards::Op::Negative},
};

Rewards::Op ParseOp(const std::string &name, bool optional) {
    // Reward terms may leave the operation out and then always count; done conditions may not.
    if (name.empty() && optional) return Rewards::Op::Always;
    for (const OpName &o : kOps)
        if (name == o.name) return o.op;
    if (name.empty()) throw Error("scenario.json: a done condition needs an \"op\".");
    throw Error("scenario.json: unknown operation '" + name + "'.");
}

bool Holds(Rewards::Op op, double v, double ref) {
    switch (op) {
        case Rewards::Op::Always: return true;
        case Rewards::Op::Equal: return v == ref;
        case Rewards::Op::NotEqual: return v != ref;
        case Rewards::Op::Less: return v < ref;
        case Rewards::Op::Greater: return v > ref;
        case Rewards::Op::LessEqual: return v <= ref;
        case Rewards::Op::GreaterEqual: return v >= ref;
        case Rewards::Op::Zero: return v == 0;
        case Rewards::Op::Nonzero: return v != 0;
        case Rewards::Op::Positive: return v > 0;
        case Rewards::Op::Negative: return v < 0;
    }
    return false;
}

// The largest byte count each format holds in 64 bits.
int MaxBytes(char format) { return format == 'n' ? 18 : 8; }

uint8_t ReadByte(uint32_t address, const uint8_t *ram, const uint8_t *sram) {
    // Work RAM repeats every 2 KB below 0x2000, so 0x0805 reads ram[5]; 0x6000 reads sram[0].
    // Other addresses must already have been refused by InMemory.
    return address < 0x2000 ? ram[address & 0x7FF] : sram[address & 0x1FFF];
}

bool InMemory(uint32_t address) {
    return address < 0x2000 || (address >= 0x6000 && address < 0x8000);
}

}  // namespace

Rewards::Rewards(const std::vector<RewardVariable> &variables, const RewardScenario &scenario)
    : done_all_(scenario.done_all), time_reward_(scenario.time_reward) {
    for (const RewardVariable &v : variables) {
        const std::string &t = v.type;
        const std::string where = "data.json: variable '" + v.name + "'";
        bool endian = !t.empty() && (t[0] == '<' || t[0] == '>' || t[0] == '=' || t[0] == '|');
        char format = t.size() > 1 ? t[1] : 0;
        bool known = format == 'i' || format == 'u' || format == 'd' || format == 'n';
        char *end = nullptr;
        // A type reads as order, format, byte count, such as "<u2". For a shorter text end stays
        // null, which refuses it before t[2] is examined.
        long bytes = t.size() > 2 ? std::strtol(t.c_str() + 2, &end, 10) : 0;
        // The first digit must be 1-9 because strtol would also accept spaces, a sign or zero. A
        // count too large for long is clamped by strtol and fails the MaxBytes test.
        if (!endian || !known || end == nullptr || *end != '\0' || t[2] < '1' || t[2] > '9' ||
            bytes > MaxBytes(format))
            throw Error(where + " has an unknown type '" + t + "'.");
        // Each byte is checked, not just the first: two bytes at 0x1FFF would reach 0x2000 and are
        // refused.
        for (long b = 0; b < bytes; ++b)
            if (!InMemory(v.address + static_cast<uint32_t>(b)))
                throw Error(where + " lies outside work RAM and cartridge RAM.");
        // '=' is the host's order, '|' (order does not apply) is taken the same way.
        bool big = t[0] == '>' ||
                   ((t[0] == '=' || t[0] == '|') && std::endian::native == std::endian::big);
        vars_.push_back({v.name, v.address, big, format, static_cast<int>(bytes)});
    }
    auto find = [&](const std::string &name) {
        // With duplicate names the first one wins. The index stays valid because vars_ no longer
        // changes after this.
        for (size_t i = 0; i < vars_.size(); ++i)
            if (vars_[i].name == name) return i;
        throw Error("scenario.json names the variable '" + name +
                    "', which data.json does not define.");
    };
    auto measurement = [](const RewardTerm &t, bool delta_default) {
        // Without a measurement, reward terms use the change since the last frame and done
        // conditions the value itself.
        if (t.measurement.empty()) return delta_default;
        if (t.measurement == "delta") return true;
        if (t.measurement == "absolute") return false;
        throw Error("scenario.json: unknown measurement '" + t.measurement +
                    "' (use delta or absolute).");
    };
    // Reward and penalty merge into one weight: a penalty of 5 alone gives -5, so a rise of 2 adds
    // -10.
    for (const RewardTerm &t : scenario.reward)
        reward_.push_back({find(t.variable), measurement(t, true), ParseOp(t.op, true), t.reference,
                           t.reward - t.penalty});
    for (const RewardTerm &t : scenario.done)
        done_.push_back(
            {find(t.variable), measurement(t, false), ParseOp(t.op, false), t.reference, 0});
    previous_.assign(vars_.size(), 0);
    now_.assign(vars_.size(), 0);
}

int64_t Rewards::Value(size_t i, const uint8_t *ram, const uint8_t *sram) const {
    const Var &v = vars_[i];
    uint64_t raw = 0;
    int64_t decimal = 0;
    // For a little-endian variable with bytes 34 12 in memory, index 1 is read first, then index
    // 0, giving 0x1234.
    for (int k = 0; k < v.bytes; ++k) {
        // Most significant byte first.
        int index = v.big_endian ? k : v.bytes - 1 - k;
        uint8_t b = ReadByte(v.address + static_cast<uint32_t>(index), ram, sram);
        raw = (raw << 8) | b;
        // Format d packs two decimal digits in a byte, so 0x12 0x34 becomes 1234; n takes one
        // digit per byte and ignores the high half.
        if (v.format == 'd') decimal = decimal * 100 + (b >> 4) * 10 + (b & 0xF);
        if (v.format == 'n') decimal = decimal * 10 + (b & 0xF);
    }
    switch (v.format) {
        case 'u': return static_cast<int64_t>(raw);
        case 'i': {
            // Moves the sign bit to the top and back down to extend it: one byte 0xFE is shifted
            // by 56 each way and gives -2.
            int shift = 64 - 8 * v.bytes;
            return shift ? static_cast<int64_t>(raw << shift) >> shift : static_cast<int64_t>(raw);
        }
        default: return decimal;
    }
}

void Rewards::Start(const uint8_t *ram, const uint8_t *sram) {
    for (size_t i = 0; i < vars_.size(); ++i) previous_[i] = Value(i, ram, sram);
}

double Rewards::Measure(const Term &t, const std::vector<int64_t> &now) const {
    return static_cast<double>(t.delta ? now[t.var] - previous_[t.var] : now[t.var]);
}

double Rewards::Frame(const uint8_t *ram, const uint8_t *sram, bool &done) {
    for (size_t i = 0; i < vars_.size(); ++i) now_[i] = Value(i, ram, sram);
    // A reward term with an operation counts its measurement only while that holds.
    double reward = time_reward_;
    for (const Term &t : reward_) {
        double v = Measure(t, now_);
        // The operation tests the measurement, not the raw value: going from 5 to 8 as a delta
        // with "positive" and weight 0.5 adds 1.5.
        if (Holds(t.op, v, t.reference)) reward += v * t.weight;
    }
    size_t held = 0;
    for (const Term &t : done_) held += Holds(t.op, Measure(t, now_), t.reference) ? 1 : 0;
    // Without conditions the episode never ends here; otherwise "all" would hold at once, with 0
    // of 0 met.
    done = !done_.empty() && (done_all_ ? held == done_.size() : held > 0);
    // Must follow both loops, since Measure still needs the old values. The swap leaves stale
    // numbers in now_, which the next Frame overwrites.
    previous_.swap(now_);
    return reward;
}

}  // namespace ombrix::lib
