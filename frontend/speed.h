// Speeds of the window: the fast-forward factor, the slower and faster steps, frame advance,
// and what the sound does at each.
#pragma once
#include <cstdint>

namespace ombrix {

// The speed steps of the - and = keys, in percent of the console's own.
constexpr int SPEED_STEPS[] = {25, 50, 100, 200, 400};
constexpr int SPEED_NORMAL = 100;
// Fast-forward while Tab is held: this many times the console's speed; 0 as fast as the
// machine allows. At most SPEED_MAX_FACTOR.
constexpr uint32_t SPEED_DEFAULT_FACTOR = 4;
constexpr uint32_t SPEED_MAX_FACTOR = 64;
// The sound follows the speed (higher or lower, as a tape played faster or slower) from 50% to
// 200%; outside that it is muted, since it would be noise.
constexpr int SPEED_SOUND_MIN = 50;
constexpr int SPEED_SOUND_MAX = 200;

// Needs nothing; one step slower / faster (stops at 25% / 400%), shown on screen.
void Speed_Slower();
void Speed_Faster();
// The step chosen with - and =, in percent.
int Speed_Step();
// Needs a factor 0-SPEED_MAX_FACTOR (0: as fast as possible); what Tab runs at.
void Speed_SetFastForwardFactor(uint32_t factor);
uint32_t Speed_FastForwardFactor();
// The speed the frames run at now, in percent of the console's (fast-forward, else the step);
// 0 for as fast as possible.
int Speed_Percent();
// The sound's speed against the console's for the output: 1.0 at normal speed, 0 when muted
// (rewinding, as fast as possible, or outside SPEED_SOUND_MIN-SPEED_SOUND_MAX).
double Speed_SoundFactor();
// Needs nothing; back to 100% (the fast-forward factor, a setting, stays).
void Speed_Reset();

}  // namespace ombrix
