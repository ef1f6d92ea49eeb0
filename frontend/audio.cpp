// Audio output through SDL: mixing into the two-half ring, the callback, and pacing by the device.
#include "frontend/audio.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include "core/host.h"
#include "frontend/frontend.h"
#include "sound/apu.h"

namespace ombrix {

uint8_t final_wave[AUDIO_RING];
int32_t waveptr;
std::atomic<int32_t> wavflag{0};
std::atomic<int32_t> wavdone{1};
SDL_AudioSpec audio_spec;

namespace {

using Clock = std::chrono::steady_clock;

// A device silent for this long no longer sets the pace: the emulation stops waiting for it
// and the front end paces by time until callbacks come again.
constexpr Clock::duration kStallLimit = std::chrono::milliseconds(250);

// Emulation thread only.
bool g_device_open;

// Audio thread only, except while the device is closed or paused: how much of the waiting
// half earlier callbacks played (a device with smaller buffers takes a half in pieces), and
// the last sample played, held when nothing is waiting so that an underrun does not click.
int32_t g_half_played;
uint8_t g_held;

// When the last callback came (or the device was opened), in Clock ticks.
std::atomic<Clock::rep> g_last_callback{0};

bool CallbacksArriving() {
    Clock::rep last = g_last_callback.load(std::memory_order_relaxed);
    return Clock::now().time_since_epoch().count() - last < kStallLimit.count();
}

// The ring starts empty: nothing waits, the first half is filled first.
void ResetRing() {
    waveptr = 0;
    wavflag.store(0, std::memory_order_relaxed);
    wavdone.store(1, std::memory_order_release);
    g_half_played = 0;
    g_held = 0;
}

bool GrantedAsAsked(const SDL_AudioSpec &wanted) {
    return audio_spec.format == wanted.format && audio_spec.channels == wanted.channels &&
           audio_spec.freq == wanted.freq;
}

// Asks for unsigned 8-bit mono; if the device offers something else, SDL is asked again to
// convert from our format itself.
bool OpenDevice(int sample_rate) {
    SDL_AudioSpec wanted{};
    wanted.freq = sample_rate;
    wanted.format = AUDIO_U8;
    wanted.channels = 1;
    wanted.samples = AUDIO_HALF;
    wanted.callback = waveout;
    SDL_AudioSpec request = wanted;
    if (SDL_OpenAudio(&request, &audio_spec) < 0) return false;
    if (GrantedAsAsked(wanted)) return true;
    SDL_CloseAudio();
    request = wanted;
    if (SDL_OpenAudio(&request, nullptr) < 0) return false;
    audio_spec = request;
    return true;
}

// Waits until the callback has taken the waiting half; false if the device has stopped
// calling back (the half then stays waiting until it does).
bool WaitForCallback() {
    while (CallbacksArriving()) {
        SDL_Delay(0);
        if (wavdone.load(std::memory_order_acquire)) return true;
    }
    return wavdone.load(std::memory_order_acquire) != 0;
}

void CompleteHalf(int32_t half) {
    wavflag.store(half, std::memory_order_relaxed);
    wavdone.store(0, std::memory_order_release);
}

}  // namespace

int Ombrix_SoundOpen(int, int sample_rate) {
    if (g_device_open) Ombrix_SoundClose();
    ResetRing();
    if (!OpenDevice(sample_rate)) {
        std::fprintf(stderr, "Can't Open SDL Audio\n");
        return -1;
    }
    // Larger buffers would each take a whole half and more: the game would run slow with gaps
    // in its sound. Better no sound at the right speed.
    if (audio_spec.samples > AUDIO_HALF) {
        std::fprintf(stderr, "SDL Audio plays buffers of %d samples, more than %d: no sound\n",
                     audio_spec.samples, AUDIO_HALF);
        SDL_CloseAudio();
        return -1;
    }
    g_device_open = true;
    g_last_callback.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    SDL_PauseAudio(0);
    return 1;
}

void Ombrix_SoundOutput(int count, const uint8_t *wave1, const uint8_t *wave2,
                        const uint8_t *wave3, const uint8_t *wave4, const uint8_t *wave5) {
    if (!g_device_open) return;
    for (int i = 0; i < count; ++i) {
        // Only a stalled device can still hold a half here; its samples are dropped until it
        // takes that half, never written over it.
        if (wavdone.load(std::memory_order_acquire) == 0 && !WaitForCallback()) continue;
        final_wave[waveptr++] = ApuMix(wave1, wave2, wave3, wave4, wave5, i);
        if (waveptr == AUDIO_HALF) {
            CompleteHalf(1);
            WaitForCallback();
        } else if (waveptr == AUDIO_RING) {
            CompleteHalf(2);
            waveptr = 0;
            WaitForCallback();
        }
    }
}

void Ombrix_SoundClose() {
    if (!g_device_open) return;
    SDL_CloseAudio();
    g_device_open = false;
    ResetRing();
}

bool Audio_IsPacing() { return g_device_open && APU_Mute == 0 && CallbacksArriving(); }

// Takes at most the rest of the waiting half, whatever len is; the remainder of the stream
// holds the last sample played.
void waveout(void *, Uint8 *stream, int len) {
    g_last_callback.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    int filled = 0;
    if (len > 0 && wavdone.load(std::memory_order_acquire) == 0) {
        int32_t half = wavflag.load(std::memory_order_relaxed);
        const uint8_t *from = final_wave + (half - 1) * AUDIO_HALF + g_half_played;
        filled = std::min(len, AUDIO_HALF - g_half_played);
        std::memcpy(stream, from, static_cast<size_t>(filled));
        g_held = from[filled - 1];
        g_half_played += filled;
        if (g_half_played == AUDIO_HALF) {
            g_half_played = 0;
            wavflag.store(0, std::memory_order_relaxed);
            wavdone.store(1, std::memory_order_release);
        }
    }
    if (filled < len) std::memset(stream + filled, g_held, static_cast<size_t>(len - filled));
}

}  // namespace ombrix
