// Audio output: a ring a few device buffers deep, filled at the frame clock, played by SDL.
#pragma once
#include <SDL.h>
#include <atomic>
#include <cstdint>

namespace ombrix {

// Samples per device buffer asked of SDL.
constexpr int AUDIO_HALF = 1024;
// The ring's size (a power of two) and the fill it is steered to: three device buffers, so
// a busy machine can hold the emulation back for 70 ms before the device runs dry.
constexpr uint32_t AUDIO_RING = 8192;
constexpr uint32_t AUDIO_TARGET = 3 * AUDIO_HALF;
// The largest nudge of the resampling ratio: inaudible, and enough for any sound card's clock.
constexpr double AUDIO_MAX_NUDGE = 0.005;

// Samples after the output stage, by position modulo AUDIO_RING.
extern uint8_t final_wave[AUDIO_RING];
// Samples written so far (emulation thread) and played so far (audio thread), both counting
// up and wrapping; their difference is the fill.
extern std::atomic<uint32_t> waveptr;
extern std::atomic<uint32_t> waveplayed;
// Device buffers that found the ring dry at least in part, and the samples held for them.
extern std::atomic<uint32_t> Audio_Underruns;
extern std::atomic<uint32_t> Audio_HeldSamples;
// What SDL granted.
extern SDL_AudioSpec audio_spec;

// Needs nothing; the samples waiting in the ring.
uint32_t Audio_Fill();
// Needs the (averaged) fill; the resampling ratio (input samples per output sample) that
// steers it to AUDIO_TARGET: the console's rate over the device's, nudged by at most
// AUDIO_MAX_NUDGE.
double Audio_Step(double fill);

// The SDL audio callback (runs on SDL's audio thread).
void waveout(void *userdata, Uint8 *stream, int len);

}  // namespace ombrix
