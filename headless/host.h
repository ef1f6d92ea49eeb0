// The headless host: host hooks that need no display and no audio device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

// One line of a controller script: from this frame on, these buttons are held.
struct Headless_InputStep {
    uint32_t frame;
    uint32_t buttons;
};

struct Headless_State {
    uint32_t frames_wanted = 60;    // stop after this many frames
    uint32_t frames_run = 0;        // vertical blanks seen so far
    uint32_t frames_presented = 0;  // frames handed to Ombrix_LoadFrame
    bool stop = false;              // asks the loop to end at the next vertical blank
    std::vector<Headless_InputStep> input;
    std::vector<uint8_t> audio;  // every mixed sample, when capture_audio is set
    bool capture_audio = false;
    bool capture_frame = true;  // copy each presented frame into `frame`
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

// Parses a controller script; returns false with a message in error on a bad line.
bool Headless_ParseInput(const std::string &text, std::vector<Headless_InputStep> &steps,
                         std::string &error);

bool Headless_WritePng(const std::string &path, const uint16_t *frame);
// Writes the mixed samples through the output stage as unsigned 8-bit mono at 44100 Hz.
bool Headless_WriteWav(const std::string &path, const std::vector<uint8_t> &samples);

}  // namespace ombrix
