// The headless host: host hooks that need no display and no audio device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/movie.h"

namespace ombrix {

// One line of a controller script: from this frame on, these buttons are held on the two
// controllers; the command (MOVIE_SOFT_RESET, MOVIE_POWER) acts on this frame only.
struct Headless_InputStep {
    uint32_t frame;
    uint32_t buttons;
    uint32_t buttons2 = 0;
    uint8_t command = 0;
};

struct Headless_State {
    uint32_t frames_wanted = 60;            // stop after this many frames
    uint32_t frames_run = 0;                // vertical blanks seen so far
    uint32_t frames_presented = 0;          // frames handed to Ombrix_LoadFrame
    bool stop = false;                      // asks the loop to end at the next vertical blank
    std::vector<Headless_InputStep> input;  // any order: put in frame order at the first frame
    bool input_sorted = false;              // input is in frame order now
    size_t input_next = 0;                  // the first step not yet reached
    Headless_InputStep held{0, 0};          // what the steps reached so far hold
    std::vector<MovieFrame> play;           // a movie's frames, played from frame 0 on
    bool recording = false;                 // every frame's input is kept in `recorded`
    std::vector<MovieFrame> recorded;
    std::vector<uint8_t> audio;   // every mixed sample, when capture_audio is set
    std::vector<uint8_t> output;  // the same after the output stage: what the WAV holds
    bool capture_audio = false;
    bool capture_frame = true;  // copy each presented frame into `frame`
    // Without capture_frame: copy only the frame presented last before the run stops (all a
    // screenshot at the end needs), once, when the run stops at a vertical blank.
    bool capture_last = false;
    bool frame_presented = false;  // WorkFrame holds a presented frame (it does until the next
                                   // frame's first line is drawn)
    bool sound_opened = false;
    // The last presented frame, as colour numbers, HEADLESS_BLANK where the renderer blanked.
    uint16_t frame[256 * 240] = {};
    // Called at each vertical blank after the controllers are read (status checks and such).
    void (*on_vblank)() = nullptr;
    // A save state loaded before the first line and one written after the last (empty: none);
    // state_failed tells that one of them was refused or could not be written.
    std::string load_state, save_state;
    bool state_failed = false;
    bool started = false;  // the loop has asked Ombrix_Menu once
};

extern Headless_State Headless;

// A pixel of Headless.frame that shows no colour (black): the renderer's blanked pixels.
constexpr uint16_t HEADLESS_BLANK = 0x40;

// Restores the headless host to its start state (tests call it between cases).
void Headless_Reset();
// The palette shared with the window (colour i is pixel PALETTE_FIRST + i).
void Headless_InitPalette();

// Parses a controller script; returns false with a message in error on a bad line. The steps
// come in frame order, lines of one frame in their script order.
bool Headless_ParseInput(const std::string &text, std::vector<Headless_InputStep> &steps,
                         std::string &error);

// The input of frame `frame` (called with 0, 1, 2, ... in turn): the movie's line while one
// plays, else the script's held buttons with the commands of this very frame.
MovieFrame Headless_FrameInput(uint32_t frame);

bool Headless_WritePng(const std::string &path, const uint16_t *frame);
// Writes samples that went through the output stage as unsigned 8-bit mono at 44100 Hz.
bool Headless_WriteWav(const std::string &path, const std::vector<uint8_t> &samples);

}  // namespace ombrix
