// Audio output through SDL: the output stage, rate control into the ring, and the callback.
#include "frontend/audio.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "core/host.h"
#include "frontend/frontend.h"
#include "frontend/speed.h"
#include "sound/apu.h"
#include "sound/output.h"

namespace ombrix {

uint8_t final_wave[AUDIO_RING];
std::atomic<uint32_t> waveptr{0};
std::atomic<uint32_t> waveplayed{0};
std::atomic<uint32_t> Audio_Underruns{0};
std::atomic<uint32_t> Audio_HeldSamples{0};
SDL_AudioSpec audio_spec;

namespace {

// The console makes 735 samples a frame at 60.0988 frames per second: 44172.6 a second,
// slightly more than the device plays.
constexpr double kConsoleRate = 735.0 * 60.0988;
constexpr double kDeviceRate = 44100.0;
constexpr double kFillSmoothing = 1.0 / 32;

// Emulation thread only.
bool g_device_open;
double g_phase;     // position of the next output sample after the previous input, 0 to 1
double g_previous;  // the previous input sample (after the output stage)
// The fill, averaged over some thirty frames: the device takes whole buffers, so the fill
// seen at any one frame jumps by a buffer, and the ratio is to follow the trend, not the jumps.
double g_fill;

// Audio thread only, except while the device is closed or paused: whether the ring is being
// played (from the moment it holds its target, at the start and after it ran dry), and the
// level held while it is not (silence at first, so the start does not thump). The ring runs
// dry only after a stall longer than its 70 ms; waiting for the full target then costs one
// longer hole instead of a string of short ones while the rate control slowly refills it.
bool g_primed;
double g_held;
// Set by the emulation thread before it closes the device: the callback then leaves the ring
// and fades to the midpoint, so the last buffer played ends where silence is.
std::atomic<bool> g_fading{false};
// A device that could not be opened once is not asked for again (a reset, the next game): the
// player hears of it once.
bool g_open_failed;

// A hole in the ring (pause, mute, a stall) and the end of the sound glide to the midpoint in
// about four milliseconds: holding a level, or cutting from it, clicks.
constexpr double kFadePerSample = OUTPUT_MIDPOINT / (0.004 * kDeviceRate);
constexpr Uint32 kFadeWaitMillis = 60;  // longer than one device buffer plus the fade

// Fills samples with the held level moving to the midpoint by at most kFadePerSample each.
void Fade(Uint8 *stream, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        double gap = OUTPUT_MIDPOINT - g_held;
        g_held += std::clamp(gap, -kFadePerSample, kFadePerSample);
        stream[i] = static_cast<uint8_t>(std::lround(g_held));
    }
}

void ResetRing() {
    waveptr.store(0, std::memory_order_relaxed);
    waveplayed.store(0, std::memory_order_relaxed);
    Audio_Underruns.store(0, std::memory_order_relaxed);
    Audio_HeldSamples.store(0, std::memory_order_relaxed);
    g_phase = 0;
    g_previous = OUTPUT_MIDPOINT;
    g_fill = AUDIO_TARGET;
    g_primed = false;
    g_held = OUTPUT_MIDPOINT;
    Output_Reset();
}

bool GrantedAsAsked(const SDL_AudioSpec &wanted) {
    return audio_spec.format == wanted.format && audio_spec.channels == wanted.channels &&
           audio_spec.freq == wanted.freq;
}

// The audio library's own complaints about a missing device (eight lines from ALSA) go to
// the null device; the one line that matters is ours.
int QuietOpen(SDL_AudioSpec *wanted, SDL_AudioSpec *obtained) {
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    int result = SDL_OpenAudio(wanted, obtained);
    if (saved >= 0 && null >= 0) dup2(saved, STDERR_FILENO);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return result;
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
    if (QuietOpen(&request, &audio_spec) < 0) return false;
    if (GrantedAsAsked(wanted)) return true;
    SDL_CloseAudio();
    request = wanted;
    if (SDL_OpenAudio(&request, nullptr) < 0) return false;
    audio_spec = request;
    return true;
}

// Appends one output sample; a full ring (a device that stopped playing) drops it.
void Put(uint8_t sample) {
    uint32_t at = waveptr.load(std::memory_order_relaxed);
    if (at - waveplayed.load(std::memory_order_acquire) >= AUDIO_RING) return;
    final_wave[at % AUDIO_RING] = sample;
    waveptr.store(at + 1, std::memory_order_release);
}

// Linear interpolation between the previous and this input sample, at the given step.
void Resample(double input, double step) {
    while (g_phase < 1.0) {
        double value = g_previous + (input - g_previous) * g_phase;
        Put(static_cast<uint8_t>(std::lround(value)));
        g_phase += step;
    }
    g_phase -= 1.0;
    g_previous = input;
}

}  // namespace

uint32_t Audio_Fill() {
    return waveptr.load(std::memory_order_acquire) - waveplayed.load(std::memory_order_acquire);
}

double Audio_Step(double fill) {
    // The full nudge half a target away: a sound card's clock 0.4% off still leaves the ring
    // more than a buffer from either end.
    double error = (AUDIO_TARGET - fill) / (AUDIO_TARGET / 2.0);
    double nudge = std::clamp(error * AUDIO_MAX_NUDGE, -AUDIO_MAX_NUDGE, AUDIO_MAX_NUDGE);
    // Fewer input samples per output sample makes more output: the ring fills.
    return kConsoleRate / (kDeviceRate * (1.0 + nudge));
}

int Ombrix_SoundOpen(int, int sample_rate) {
    // The reset button resets the sound, not the device: the open one plays on from an empty
    // ring.
    if (g_device_open) {
        SDL_LockAudio();
        ResetRing();
        SDL_UnlockAudio();
        return 1;
    }
    ResetRing();
    if (g_open_failed) return -1;
    if (!OpenDevice(sample_rate)) {
        g_open_failed = true;
        std::fprintf(stderr, "Can't Open SDL Audio - the game runs silently (%s)\n",
                     SDL_GetError());
        return -1;
    }
    // The ring steers its fill to three buffers of 1024; a device taking far larger buffers
    // would find it dry at every call. Better no sound at the right speed.
    if (audio_spec.samples > AUDIO_TARGET) {
        std::fprintf(stderr, "SDL Audio plays buffers of %d samples, more than %u: no sound\n",
                     audio_spec.samples, AUDIO_TARGET);
        SDL_CloseAudio();
        return -1;
    }
    g_device_open = true;
    SDL_PauseAudio(0);
    return 1;
}

// Never waits: the frame clock sets the pace, and the ring's fill only steers the ratio. At
// another speed the samples are taken faster or slower (the sound follows the speed); muted
// (rewinding, far from the console's speed) the output stage still takes every sample, so its
// filter is where the straight run's would be when the sound comes back.
void Ombrix_SoundOutput(int count, const uint8_t *wave1, const uint8_t *wave2, const uint8_t *wave3,
                        const uint8_t *wave4, const uint8_t *wave5) {
    double speed = Speed_SoundFactor();
    if (!g_device_open || speed == 0) {
        for (int i = 0; i < count; ++i) Output_Sample(ApuMix(wave1, wave2, wave3, wave4, wave5, i));
        return;
    }
    g_fill += (Audio_Fill() - g_fill) * kFillSmoothing;
    double step = Audio_Step(g_fill) * speed;
    for (int i = 0; i < count; ++i)
        Resample(Output_Sample(ApuMix(wave1, wave2, wave3, wave4, wave5, i)), step);
}

void Ombrix_SoundClose() {
    if (!g_device_open) return;
    g_fading.store(true, std::memory_order_release);
    SDL_Delay(kFadeWaitMillis);
    SDL_CloseAudio();
    g_fading.store(false, std::memory_order_relaxed);
    g_device_open = false;
    ResetRing();
}

// Plays what the ring holds once it is primed; a dry ring fades from the last level played to
// the midpoint (no click) and stays there until it is primed again.
void waveout(void *, Uint8 *stream, int len) {
    if (len <= 0) return;
    if (g_fading.load(std::memory_order_acquire)) {
        Fade(stream, static_cast<size_t>(len));
        return;
    }
    uint32_t read = waveplayed.load(std::memory_order_relaxed);
    uint32_t fill = waveptr.load(std::memory_order_acquire) - read;
    if (!g_primed && fill >= AUDIO_TARGET) g_primed = true;
    uint32_t take = g_primed ? std::min(fill, static_cast<uint32_t>(len)) : 0;
    for (uint32_t i = 0; i < take; ++i) stream[i] = final_wave[(read + i) % AUDIO_RING];
    if (take > 0) g_held = stream[take - 1];
    waveplayed.store(read + take, std::memory_order_release);
    if (take < static_cast<uint32_t>(len)) {
        Fade(stream + take, static_cast<size_t>(len) - take);
        if (g_primed) {
            Audio_Underruns.fetch_add(1, std::memory_order_relaxed);
            Audio_HeldSamples.fetch_add(static_cast<uint32_t>(len) - take,
                                        std::memory_order_relaxed);
            g_primed = false;
        }
    }
}

}  // namespace ombrix
