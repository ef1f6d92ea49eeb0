// The environment step: frames, sticky buttons, per-frame rewards, the observation.
#include "lib/envstep.h"

namespace ombrix::lib {

// Turns one agent action into several console frames, a summed reward and one new observation.
// Begin sets what Step builds on: released buttons, the rewards' baseline and a refilled stack.
// No-op starts and sticky buttons draw from one generator, so Seed must precede Begin for an
// episode to repeat.
EnvStep::EnvStep(Console &console, ObsKind kind, int stack, int frame_skip, double sticky)
    : console_(console), observer_(kind, stack), frame_skip_(frame_skip), sticky_(sticky) {
    if (frame_skip < 1) throw Error("The frame skip must be at least 1.");
    // Written as a negation so that NaN is refused too.
    if (!(sticky >= 0 && sticky <= 1)) throw Error("The sticky probability must be 0-1.");
}

// SplitMix64: small, fast, and the same sequence on every machine.
uint64_t EnvStep::Next() {
    uint64_t z = (rng_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void EnvStep::Seed(uint64_t seed) { rng_ = seed; }

void EnvStep::Begin(int noop_max) {
    // The + 1 makes the limit reachable: 30 gives 0-30. With no limit nothing is drawn from the
    // generator.
    int noops = noop_max > 0 ? static_cast<int>(Next() % (static_cast<uint64_t>(noop_max) + 1)) : 0;
    console_.Run(1 + noops, 0, 0, 2);
    held1_ = held2_ = 0;
    if (rewards_) rewards_->Start(console_.Ram().data, console_.Sram().data);
    observer_.Clear();
    observer_.Push(console_.RawFrame(), console_.RawPreviousFrame(), false);
}

StepResult EnvStep::Step(uint8_t pad1, uint8_t pad2) {
    StepResult result{0, false};
    for (int i = 0; i < frame_skip_; ++i) {
        // One draw decides for both controllers. Uniform stays below 1, so at sticky 1 the buttons
        // never change.
        if (sticky_ == 0 || Uniform() >= sticky_) held1_ = pad1, held2_ = pad2;
        // The last two frames are drawn, for the maximum over them.
        console_.Run(1, held1_, held2_, i >= frame_skip_ - 2 ? 1 : 0);
        if (rewards_ && !result.done) {
            bool done = false;
            result.reward += rewards_->Frame(console_.Ram().data, console_.Sram().data, done);
            result.done = done;
        }
    }
    // With a skip of 1 the previous frame belongs to the step before, so it is not pooled.
    observer_.Push(console_.RawFrame(), console_.RawPreviousFrame(), frame_skip_ >= 2);
    return result;
}

std::vector<int64_t> EnvStep::Values() const {
    std::vector<int64_t> values;
    if (!rewards_) return values;
    const uint8_t *ram = console_.Ram().data, *sram = console_.Sram().data;
    for (size_t i = 0; i < rewards_->Count(); ++i) values.push_back(rewards_->Value(i, ram, sram));
    return values;
}

}  // namespace ombrix::lib
