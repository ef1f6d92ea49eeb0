// Rewards and episode ends read from RAM, as the integration files of NES environments give
// them: variables (address and type) and a scenario of reward, penalty and done terms.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix::lib {

// One variable of data.json: `type` as "<u2", ">d3", "|i1", "=n4" (endianness, format, bytes).
struct RewardVariable {
    std::string name;
    uint32_t address;  // $0000-$1FFF work RAM (mirrored), $6000-$7FFF cartridge RAM
    std::string type;
};

// One term of scenario.json. `measurement` is "delta" or "absolute" ("" takes the default:
// delta for rewards, absolute for done); `op` may be "" for a reward term (always counts).
struct RewardTerm {
    std::string variable;
    std::string measurement;
    std::string op;
    double reference = 0;
    double reward = 0, penalty = 0;
};

struct RewardScenario {
    std::vector<RewardTerm> reward, done;
    bool done_all = false;   // "all": every done term must hold; else any one
    double time_reward = 0;  // per emulated frame; a penalty is a negative one
};

class Rewards {
public:
    // Checks every name, type and operation; throws Error naming what is wrong.
    Rewards(const std::vector<RewardVariable> &variables, const RewardScenario &scenario);
    // The measurements start from the memories now (deltas count from here).
    void Start(const uint8_t *ram, const uint8_t *sram);
    // One emulated frame: the reward it earned; done tells whether the episode ended.
    double Frame(const uint8_t *ram, const uint8_t *sram, bool &done);
    // Variable i's value in these memories.
    int64_t Value(size_t i, const uint8_t *ram, const uint8_t *sram) const;
    size_t Count() const { return vars_.size(); }
    const std::string &Name(size_t i) const { return vars_[i].name; }

    enum class Op {
        Always,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        Zero,
        Nonzero,
        Positive,
        Negative
    };

private:
    struct Var {
        std::string name;
        uint32_t address;
        bool big_endian;
        char format;
        int bytes;
    };
    struct Term {
        size_t var;
        bool delta;
        Op op;
        double reference, weight;
    };
    double Measure(const Term &t, const std::vector<int64_t> &now) const;
    std::vector<Var> vars_;
    std::vector<Term> reward_, done_;
    bool done_all_;
    double time_reward_;
    std::vector<int64_t> previous_, now_;
};

}  // namespace ombrix::lib
