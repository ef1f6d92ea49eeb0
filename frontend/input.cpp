// Input: keys and joysticks drive both controllers; the front end's own keys (quit, pause,
// fast-forward, screenshot, clipping, sound); one drain of the event queue per frame.
#include <algorithm>
#include <cstdio>
#include <string>
#include "core/cheats.h"
#include "core/host.h"
#include "core/quitwatch.h"
#include "core/sram.h"
#include "frontend/bindings.h"
#include "frontend/frontend.h"
#include "frontend/keys.h"
#include "frontend/movies.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

uint32_t dwPad1;
uint32_t dwPad2;
uint32_t dwSystem;

int8_t x_joy;
int8_t y_joy;

namespace {

// Buttons pressed since the controllers were last read: a tap that is over before the frame
// ends still reaches the game for one frame.
uint32_t g_tapped[BINDINGS_PADS];
// The second joystick's stick, and the direction bits each joystick's hat holds.
int8_t g_x_joy2, g_y_joy2;
uint32_t g_hat_bits[BINDINGS_PADS];

// Turbo buttons held, per controller (bit 0 A, bit 1 B), by keys and by joystick buttons apart
// so releasing one source leaves the other; and the frames counted for their beat.
uint32_t g_turbo_keys[BINDINGS_PADS], g_turbo_buttons[BINDINGS_PADS];
uint32_t g_turbo_frame;

bool g_paused;
bool g_fast;
// A press of the frame-advance key not yet used: the paused game runs one frame.
bool g_advance;

uint32_t &PadWord(int pad) { return pad == 0 ? dwPad1 : dwPad2; }

void Press(int pad, uint32_t bits) {
    PadWord(pad) |= bits;
    g_tapped[pad] |= bits;
}

}  // namespace

void Input_ShowStatus() {
    static char text[32];
    if (Timeline_Rewinding()) {
        Overlay_SetStatus("Rewind");
    } else if (g_paused) {
        Overlay_SetStatus("Paused");
    } else if (g_fast && Speed_FastForwardFactor() == 0) {
        Overlay_SetStatus("Fast forward");
    } else if (g_fast) {
        std::snprintf(text, sizeof text, "Fast forward %ux", Speed_FastForwardFactor());
        Overlay_SetStatus(text);
    } else if (Speed_Step() != SPEED_NORMAL) {
        std::snprintf(text, sizeof text, "Speed %d%%", Speed_Step());
        Overlay_SetStatus(text);
    } else {
        Overlay_SetStatus(nullptr);
    }
}

void Input_RequestQuit() {
    quit = 1;
    dwSystem |= 1;
}

namespace {
bool g_list_mode;
bool g_back;
}  // namespace

void Input_SetListMode(bool list) { g_list_mode = list; }

void Input_RequestBack() {
    if (!g_list_mode) {
        Overlay_Show("No game list: start with a folder");
        return;
    }
    // The game ends as for Escape (battery RAM saved on the way), then the list comes back.
    g_back = true;
    Input_RequestQuit();
}

bool Input_TakeBackRequest() {
    bool back = g_back;
    g_back = false;
    return back && !Ombrix_QuitSignal();
}

// The sound is silenced at the output (Speed_SoundFactor), not by muting the sound unit: a
// muted unit drops the game's writes to its channels, and the run would no longer be the one
// a movie or the rewind history replays.
void Input_SetFastForward(bool fast) {
    if (fast == g_fast) return;
    g_fast = fast;
    Input_ShowStatus();
}

void Input_TogglePause() {
    g_paused = !g_paused;
    g_advance = false;
    Input_ShowStatus();
}

void Input_FrameAdvance() {
    if (!g_paused) {
        g_paused = true;
        Input_ShowStatus();
        return;
    }
    g_advance = true;
}

bool Input_TakeAdvance() {
    bool advance = g_advance;
    g_advance = false;
    return advance;
}

void Input_ToggleClip() {
    PPU_UpDown_Clip = PPU_UpDown_Clip ? 0 : 1;
    Overlay_Show(PPU_UpDown_Clip ? "Top and bottom lines hidden" : "Top and bottom lines shown");
}

void Input_ToggleMute() {
    APU_Mute = APU_Mute ? 0 : 1;
    Overlay_Show(APU_Mute ? "Sound off" : "Sound on");
}

void Input_TakeScreenshot() {
    std::string error;
    std::string path = Screenshot_Save(szRomName, error);
    if (path.empty()) {
        std::fprintf(stderr, "Screenshot failed: %s\n", error.c_str());
        Overlay_Show("Screenshot failed");
        return;
    }
    size_t slash = path.rfind('/');
    const char *name = slash == std::string::npos ? path.c_str() : path.c_str() + slash + 1;
    Overlay_Show("Screenshot %s", name);
}

void Input_ToggleCheats() {
    size_t count = Cheats_List().size();
    if (count == 0) {
        Overlay_Show("No cheats for this game");
        return;
    }
    bool on = Cheats_Enable(!Cheats_Enabled());
    std::fprintf(stderr, "Cheats %s (%zu codes).\n", on ? "on" : "off", count);
    Overlay_Show(on ? "Cheats on (%zu codes)" : "Cheats off", count);
}

namespace {

// A direction bit changes only when the stick crosses into or out of the dead zone, or from
// one side to the other; in between the keys own the same bits.
void MoveAxis(int pad, int16_t value, int8_t &state, uint32_t negative, uint32_t positive) {
    uint32_t &word = PadWord(pad);
    if (value >= 3277) {
        if (state == 1) return;
        if (state == -1) word &= ~negative;
        Press(pad, positive);
        state = 1;
    } else if (value <= -3277) {
        if (state == -1) return;
        if (state == 1) word &= ~positive;
        Press(pad, negative);
        state = -1;
    } else {
        if (state == -1) word &= ~negative;
        if (state == 1) word &= ~positive;
        state = 0;
    }
}

// The hat sets the directions it points to and clears only those it set before.
void MoveHat(int pad, Uint8 value) {
    uint32_t bits = ((value & SDL_HAT_UP) ? 0x10u : 0) | ((value & SDL_HAT_DOWN) ? 0x20u : 0) |
                    ((value & SDL_HAT_LEFT) ? 0x40u : 0) | ((value & SDL_HAT_RIGHT) ? 0x80u : 0);
    PadWord(pad) &= ~(g_hat_bits[pad] & ~bits);
    Press(pad, bits & ~g_hat_bits[pad]);
    g_hat_bits[pad] = bits;
}

// The front end's keys come first; the controls file cannot bind them (Bindings_IsReserved).
void KeyDown(const SDL_keysym &key) {
    if (const FrontendKey *row = Keys_Find(key.sym)) {
        if (row->mod == KMOD_NONE || (key.mod & row->mod)) row->down();
        return;
    }
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) {
        Press(pad, Bindings_KeyBits(pad, key.sym));
        g_turbo_keys[pad] |= Bindings_TurboKeyBits(pad, key.sym);
    }
}

void KeyUp(const SDL_keysym &key) {
    dwPad1 &= ~Bindings_KeyBits(0, key.sym);
    dwPad2 &= ~Bindings_KeyBits(1, key.sym);
    for (int pad = 0; pad < BINDINGS_PADS; ++pad)
        g_turbo_keys[pad] &= ~Bindings_TurboKeyBits(pad, key.sym);
    const FrontendKey *row = Keys_Find(key.sym);
    if (row && row->up) row->up();
}

// Joystick 0 drives controller 1 and joystick 1 controller 2; any further one is ignored.
bool PadOfJoystick(Uint8 which, int &pad) {
    if (which >= BINDINGS_PADS) return false;
    pad = which;
    return true;
}

void JoyAxis(const SDL_JoyAxisEvent &event) {
    int pad = 0;
    if (!PadOfJoystick(event.which, pad)) return;
    int8_t &x = pad == 0 ? x_joy : g_x_joy2;
    int8_t &y = pad == 0 ? y_joy : g_y_joy2;
    if (event.axis == 0) MoveAxis(pad, event.value, x, 0x40, 0x80);
    if (event.axis == 1) MoveAxis(pad, event.value, y, 0x10, 0x20);
}

// A joystick button bound to one of the front end's own actions does it as its key would.
void RunAction(int action, bool down) {
    if (action == ACTION_FAST_FORWARD) {
        Input_SetFastForward(down);
        return;
    }
    if (action == ACTION_REWIND) {
        Timeline_SetRewind(down);
        return;
    }
    if (!down) return;
    switch (action) {
        case ACTION_SAVE_STATE: States_Key(SDLK_F5); break;
        case ACTION_LOAD_STATE: States_Key(SDLK_F7); break;
        case ACTION_SLOT_PREVIOUS: States_Key(SDLK_F6); break;
        case ACTION_SLOT_NEXT: States_Key(SDLK_F8); break;
        case ACTION_PAUSE: Input_TogglePause(); break;
        case ACTION_SCREENSHOT: Input_TakeScreenshot(); break;
        case ACTION_RESET: States_Key(SDLK_F9); break;
        case ACTION_BACK: Input_RequestBack(); break;
        default: break;
    }
}

void JoyButton(const SDL_JoyButtonEvent &event, bool down) {
    int pad = 0;
    if (!PadOfJoystick(event.which, pad)) return;
    uint32_t bits = Bindings_ButtonBits(pad, event.button);
    uint32_t turbo = Bindings_TurboButtonBits(pad, event.button);
    if (down) {
        Press(pad, bits);
        g_turbo_buttons[pad] |= turbo;
    } else {
        PadWord(pad) &= ~bits;
        g_turbo_buttons[pad] &= ~turbo;
    }
    uint32_t actions = Bindings_ActionBits(pad, event.button);
    for (int a = 0; a < BINDINGS_ACTIONS; ++a)
        if (actions & (1u << a)) RunAction(a, down);
}

}  // namespace

void handle_event(const SDL_Event &event) {
    switch (event.type) {
        case SDL_KEYDOWN: KeyDown(event.key.keysym); break;
        case SDL_KEYUP: KeyUp(event.key.keysym); break;
        case SDL_JOYBUTTONDOWN: JoyButton(event.jbutton, true); break;
        case SDL_JOYBUTTONUP: JoyButton(event.jbutton, false); break;
        case SDL_JOYAXISMOTION: JoyAxis(event.jaxis); break;
        case SDL_JOYHATMOTION: {
            int pad = 0;
            if (event.jhat.hat == 0 && PadOfJoystick(event.jhat.which, pad))
                MoveHat(pad, event.jhat.value);
            break;
        }
        case SDL_ACTIVEEVENT:
            // Keys released while another window has the focus send no release here.
            if ((event.active.state & SDL_APPINPUTFOCUS) && !event.active.gain) {
                Input_SetFastForward(false);
                Timeline_SetRewind(false);
            }
            break;
        case SDL_QUIT: Input_RequestQuit(); break;
        default: break;
    }
}

int poll_event() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    // Ctrl+C, a logout or a kill ends the run as Escape does, battery saved.
    if (Ombrix_QuitSignal()) Input_RequestQuit();
    return 0;
}

void Input_Reset() {
    dwPad1 = dwPad2 = dwSystem = 0;
    x_joy = y_joy = g_x_joy2 = g_y_joy2 = 0;
    g_tapped[0] = g_tapped[1] = 0;
    g_hat_bits[0] = g_hat_bits[1] = 0;
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) g_turbo_keys[pad] = g_turbo_buttons[pad] = 0;
    g_turbo_frame = 0;
    g_fast = false;
    g_paused = false;
    g_advance = false;
    Timeline_SetRewind(false);
    Speed_Reset();
    Input_ShowStatus();
}

bool Input_Paused() { return g_paused; }
bool Input_FastForward() { return g_fast; }

bool Input_PresentFrame() {
    // The frames a rewind step replays on the way to the one it shows are never seen.
    if (Timeline_Silent()) return false;
    // Showing a frame costs far more than emulating one: while fast-forwarding, one frame
    // per 1/60 s of real time is enough for the eye and leaves the rest to the emulation.
    static Uint32 last_shown;
    Uint32 now = SDL_GetTicks();
    int percent = Speed_Percent();
    bool faster = percent == 0 || percent > SPEED_NORMAL;
    if (faster && !g_paused && now - last_shown < 16) return false;
    last_shown = now;
    return true;
}

// The window does not count the frames in which the game reads no controller.
void Ombrix_PadRead() {}

bool Input_TurboPressed(uint32_t frame, int rate) {
    // One press a beat: the button down for the first half of the beat's frames, up for the
    // rest (15 a second: 2 frames down, 2 up).
    int beat = std::max(2, static_cast<int>(60.0988 / std::max(1, rate) + 0.5));
    return static_cast<int>(frame % static_cast<uint32_t>(beat)) < beat / 2;
}

void Input_TakePads(uint32_t *pad1, uint32_t *pad2, uint32_t *system) {
    uint32_t turbo = Input_TurboPressed(g_turbo_frame++, g_bindings.turbo_rate) ? 0x3u : 0u;
    *pad1 = dwPad1 | g_tapped[0] | ((g_turbo_keys[0] | g_turbo_buttons[0]) & turbo);
    *pad2 = dwPad2 | g_tapped[1] | ((g_turbo_keys[1] | g_turbo_buttons[1]) & turbo);
    g_tapped[0] = g_tapped[1] = 0;
    *system = dwSystem;
}

// The front end's work of a frame is Frontend_Frame (frontend/frame.cpp); then the pads, which
// the frame's place in time may replace (a movie, the rewind history). The frames a rewind
// step replays on the way to the one it shows do no front-end work at all.
void Ombrix_PadState(uint32_t *pad1, uint32_t *pad2, uint32_t *system) {
    if (!Timeline_Silent()) Frontend_Frame();
    Input_TakePads(pad1, pad2, system);
    Timeline_Input(pad1, pad2);
}

// The first call comes before any line runs: a movie's start state is loaded then, as the
// headless host loads its states.
int Ombrix_Menu() {
    static bool started;
    if (!started) {
        started = true;
        std::string error;
        if (!Movies_Begin(error)) {
            std::fprintf(stderr, "Can't start the movie: %s\n", error.c_str());
            Frontend_Failed = true;
            Input_RequestQuit();
        }
    }
    return quit ? -1 : 0;
}

}  // namespace ombrix
