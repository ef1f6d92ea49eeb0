// Audio output: the ring of two halves that the emulation fills and SDL's audio thread plays.
#pragma once
#include <SDL.h>
#include <atomic>
#include <cstdint>

namespace ombrix {

constexpr int AUDIO_HALF = 1024;
constexpr int AUDIO_RING = 2 * AUDIO_HALF;

// Mixed samples: half 1 is bytes 0-1023, half 2 bytes 1024-2047.
extern uint8_t final_wave[AUDIO_RING];
// Next position in final_wave; emulation thread only.
extern int32_t waveptr;
// The half waiting to be played (1 or 2, 0 for none), and 0 while it waits, 1 once taken.
extern std::atomic<int32_t> wavflag;
extern std::atomic<int32_t> wavdone;
// What SDL granted.
extern SDL_AudioSpec audio_spec;

// The SDL audio callback (runs on SDL's audio thread).
void waveout(void *userdata, Uint8 *stream, int len);

}  // namespace ombrix
