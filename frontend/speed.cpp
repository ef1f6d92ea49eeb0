// Speeds: the step chosen with - and =, fast-forward's factor, and the sound at each speed.
#include "frontend/speed.h"
#include <algorithm>
#include <iterator>
#include "frontend/frontend.h"
#include "frontend/timeline.h"

namespace ombrix {

namespace {

constexpr int kNormalStep = 2;
constexpr int kSteps = static_cast<int>(std::size(SPEED_STEPS));
int g_step = kNormalStep;
uint32_t g_factor = SPEED_DEFAULT_FACTOR;

// Another speed stays on the status line; coming back to the console's own is said once.
void SetStep(int step) {
    g_step = std::clamp(step, 0, kSteps - 1);
    if (g_step == kNormalStep) Overlay_Show("Speed 100%%");
    Input_ShowStatus();
}

}  // namespace

void Speed_Slower() { SetStep(g_step - 1); }
void Speed_Faster() { SetStep(g_step + 1); }
int Speed_Step() { return SPEED_STEPS[g_step]; }

void Speed_SetFastForwardFactor(uint32_t factor) { g_factor = std::min(factor, SPEED_MAX_FACTOR); }
uint32_t Speed_FastForwardFactor() { return g_factor; }

int Speed_Percent() {
    if (Input_FastForward()) return static_cast<int>(g_factor) * SPEED_NORMAL;
    return SPEED_STEPS[g_step];
}

double Speed_SoundFactor() {
    int percent = Speed_Percent();
    if (Timeline_Rewinding() || percent < SPEED_SOUND_MIN || percent > SPEED_SOUND_MAX) return 0;
    return percent / static_cast<double>(SPEED_NORMAL);
}

void Speed_Reset() { g_step = kNormalStep; }

}  // namespace ombrix
