// One environment step in C++: frame skip with sticky buttons, rewards per frame, and the
// observation of the last frames.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "lib/observe.h"
#include "lib/ombrix.h"
#include "lib/rewards.h"

namespace ombrix::lib {

struct StepResult {
    double reward;
    bool done;  // the scenario's done condition held on a frame of this step
};

class EnvStep {
public:
    // Needs frame_skip >= 1 and 0 <= sticky <= 1; throws Error otherwise.
    EnvStep(Console &console, ObsKind kind, int stack, int frame_skip, double sticky);
    void SetRewards(std::unique_ptr<Rewards> rewards) { rewards_ = std::move(rewards); }
    const Rewards *GetRewards() const { return rewards_.get(); }
    // Seeds the generator behind sticky buttons and no-op starts.
    void Seed(uint64_t seed);
    // Starts an episode from the console's current state: one frame without buttons (it draws
    // the first observation), then 0-noop_max more chosen at random; the stack is refilled.
    void Begin(int noop_max);
    // Runs frame_skip frames; on each, the previous frame's buttons stay with probability
    // sticky. Rewards count up to the frame the episode ends on; all frames still run, so the
    // observation is always of the step's last frames.
    StepResult Step(uint8_t pad1, uint8_t pad2);
    const Observer &Obs() const { return observer_; }
    // The integration's variables now (empty without one).
    std::vector<int64_t> Values() const;

private:
    uint64_t Next();
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    Console &console_;
    Observer observer_;
    int frame_skip_;
    double sticky_;
    uint64_t rng_ = 0x853c49e6748fea9bULL;
    uint8_t held1_ = 0, held2_ = 0;  // the buttons of the last frame run
    std::unique_ptr<Rewards> rewards_;
};

}  // namespace ombrix::lib
