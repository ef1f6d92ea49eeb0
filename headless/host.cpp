// Host hooks of the headless host: frames and samples are kept in memory, input is scripted.
#include "headless/host.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "core/cartridge.h"
#include "core/savestate.h"
#include "core/host.h"
#include "core/state.h"
#include "core/palette.h"
#include "core/quitwatch.h"
#include "core/sram.h"
#include "sound/apu.h"
#include "sound/output.h"

namespace ombrix {

Headless_State Headless;

void Headless_Reset() {
    Headless.frames_wanted = 60;
    Headless.frames_run = 0;
    Headless.frames_presented = 0;
    Headless.stop = false;
    Headless.input.clear();
    Headless.input_sorted = false;
    Headless.input_next = 0;
    Headless.held = Headless_InputStep{0, 0};
    Headless.play.clear();
    Headless.recording = false;
    Headless.recorded.clear();
    Headless.audio.clear();
    Headless.output.clear();
    Headless.capture_audio = false;
    Headless.capture_frame = true;
    Headless.capture_last = false;
    Headless.frame_presented = false;
    Headless.sound_opened = false;
    std::fill(std::begin(Headless.frame), std::end(Headless.frame), HEADLESS_BLANK);
    Headless.on_vblank = nullptr;
    Headless.load_state.clear();
    Headless.save_state.clear();
    Headless.state_failed = false;
    Headless.started = false;
}

void Headless_InitPalette() { Palette_Init(); }

// Nothing paces a run without a display.
void Ombrix_Wait() {}

// A refused state ends the run before its first line, with the reason on standard error.
static void StateStep(int result) {
    if (result == 0) return;
    std::fprintf(stderr, "%s\n", Ombrix_StateMessage());
    Headless.state_failed = true;
    Headless.stop = true;
}

// The loop asks first before any line runs and again when it stops at a vertical blank:
// both are moments between two lines, where a save state is taken and resumed.
int Ombrix_Menu() {
    if (!Headless.started) {
        Headless.started = true;
        if (!Headless.load_state.empty()) StateStep(Ombrix_LoadState(Headless.load_state.c_str()));
    }
    // An interrupted run (a quit signal) writes no state: it did not reach its last frame.
    if (Headless.stop && !Headless.save_state.empty() && !Headless.state_failed &&
        !Ombrix_QuitSignal())
        StateStep(Ombrix_SaveState(Headless.save_state.c_str()));
    return Headless.stop ? -1 : 0;
}

// Pixel values to colour numbers: PALETTE_FIRST + c gives c, anything else (the renderer's
// blanked 0) HEADLESS_BLANK. Eight pixels at a time where the processor has SSE2.
static void CaptureFrame(uint16_t *__restrict out, const uint16_t *__restrict in) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i low = _mm_set1_epi16(0xFF), first = _mm_set1_epi16(PALETTE_FIRST);
    const __m128i above = _mm_set1_epi16(~63), blank = _mm_set1_epi16(HEADLESS_BLANK);
    for (; i + 8 <= 256 * 240; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i c = _mm_sub_epi16(_mm_and_si128(v, low), first);
        const __m128i ok = _mm_cmpeq_epi16(_mm_and_si128(c, above), _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i),
                         _mm_or_si128(_mm_and_si128(ok, c), _mm_andnot_si128(ok, blank)));
    }
#endif
    for (; i < 256 * 240; ++i) {
        unsigned colour = (in[i] & 0xFFu) - PALETTE_FIRST;
        out[i] = static_cast<uint16_t>(colour < 64 ? colour : HEADLESS_BLANK);
    }
}

void Ombrix_LoadFrame() {
    if (Headless.capture_frame) CaptureFrame(Headless.frame, WorkFrame);
    Headless.frame_presented = true;
    Headless.frames_presented++;
}

// A frame's command acts before its buttons reach the game, as the window does it.
static void RunCommand(uint8_t command) {
    if (command & MOVIE_POWER)
        Ombrix_PowerCycle();
    else if (command & MOVIE_SOFT_RESET)
        Ombrix_SoftReset();
}

void Ombrix_PadState(uint32_t *pad1, uint32_t *pad2, uint32_t *system) {
    MovieFrame input = Headless_FrameInput(Headless.frames_run);
    if (Headless.recording) Headless.recorded.push_back(input);
    RunCommand(input.command);
    *pad1 = input.pad1;
    *pad2 = input.pad2;
    Headless.frames_run++;
    SRAM_KeepCopy();
    if (Headless.on_vblank) Headless.on_vblank();
    if (Headless.frames_run >= Headless.frames_wanted || Ombrix_QuitSignal()) Headless.stop = true;
    // Only the renderer writes WorkFrame, from the next frame's first line on: at this vertical
    // blank it still holds the frame presented last.
    if (Headless.stop && Headless.capture_last && !Headless.capture_frame &&
        Headless.frame_presented)
        CaptureFrame(Headless.frame, WorkFrame);
    *system = Headless.stop ? 1 : 0;
}

// Nothing here counts the frames in which the game reads no controller.
void Ombrix_PadRead() {}

// The output stage starts afresh with each stream, as the window's does when it opens its
// device.
int Ombrix_SoundOpen(int, int) {
    Headless.sound_opened = true;
    Output_Reset();
    return 1;
}

// The output stage takes every sample as it is made, as in the window, so the filter's state
// is the running stream's whenever a state is saved, and a resumed run sounds the same from
// its first sample.
void Ombrix_SoundOutput(int count, const uint8_t *wave1, const uint8_t *wave2, const uint8_t *wave3,
                        const uint8_t *wave4, const uint8_t *wave5) {
    if (count <= 0) return;
    // Made at the ends of the two streams, which keep them only when the sound is captured.
    const size_t at = Headless.audio.size(), n = static_cast<size_t>(count);
    Headless.audio.resize(at + n);
    Headless.output.resize(at + n);
    ApuMixSamples(count, wave1, wave2, wave3, wave4, wave5, Headless.audio.data() + at);
    Output_Samples(Headless.audio.data() + at, Headless.output.data() + at, n);
    if (!Headless.capture_audio) {
        Headless.audio.resize(at);
        Headless.output.resize(at);
    }
}

void Ombrix_SoundClose() { Headless.sound_opened = false; }

}  // namespace ombrix
