// Input: keyboard and joystick drive controller 1; Escape or closing the window quits.
#include <csignal>
#include "core/host.h"
#include "core/sram.h"
#include "frontend/frontend.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

uint32_t dwPad1;
uint32_t dwPad2;
uint32_t dwSystem;

int8_t x_joy;
int8_t y_joy;

static volatile std::sig_atomic_t g_signalled;

static void OnSignal(int) { g_signalled = 1; }

void Signals_Install() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Closing the terminal or logging out ends the run as Escape does, battery saved.
    std::signal(SIGHUP, OnSignal);
}

static uint32_t KeyBit(SDLKey key) {
    switch (key) {
        case SDLK_x: return 0x01;
        case SDLK_z: return 0x02;
        case SDLK_a: return 0x04;
        case SDLK_s: return 0x08;
        case SDLK_UP: return 0x10;
        case SDLK_DOWN: return 0x20;
        case SDLK_LEFT: return 0x40;
        case SDLK_RIGHT: return 0x80;
        default: return 0;
    }
}

static uint32_t JoyButtonBit(uint8_t button) {
    switch (button) {
        case 2: return 0x01;
        case 1: return 0x02;
        case 8: return 0x04;
        case 9: return 0x08;
        default: return 0;
    }
}

static void RequestQuit() {
    quit = 1;
    dwSystem |= 1;
}

// A direction bit changes only when the stick crosses into or out of the dead zone, or from
// one side to the other; in between the arrow keys own the same bits.
static void MoveAxis(int16_t value, int8_t &state, uint32_t negative, uint32_t positive) {
    if (value >= 3277) {
        if (state == 1) return;
        if (state == -1) dwPad1 &= ~negative;
        dwPad1 |= positive;
        state = 1;
    } else if (value <= -3277) {
        if (state == -1) return;
        if (state == 1) dwPad1 &= ~positive;
        dwPad1 |= negative;
        state = -1;
    } else {
        if (state == -1) dwPad1 &= ~negative;
        if (state == 1) dwPad1 &= ~positive;
        state = 0;
    }
}

static void KeyDown(const SDL_keysym &key) {
    if (States_Key(key.sym)) return;
    if (uint32_t bit = KeyBit(key.sym)) {
        dwPad1 |= bit;
        return;
    }
    switch (key.sym) {
        case SDLK_ESCAPE: RequestQuit(); break;
        case SDLK_RETURN:
            if (key.mod & (KMOD_LALT | KMOD_RALT)) Video_ToggleFullScreen();
            break;
        case SDLK_c: PPU_UpDown_Clip = PPU_UpDown_Clip ? 0 : 1; break;
        case SDLK_m: APU_Mute = APU_Mute ? 0 : 1; break;
        default: break;
    }
}

void handle_event(const SDL_Event &event) {
    switch (event.type) {
        case SDL_KEYDOWN: KeyDown(event.key.keysym); break;
        case SDL_KEYUP: dwPad1 &= ~KeyBit(event.key.keysym.sym); break;
        case SDL_JOYBUTTONDOWN: dwPad1 |= JoyButtonBit(event.jbutton.button); break;
        case SDL_JOYBUTTONUP: dwPad1 &= ~JoyButtonBit(event.jbutton.button); break;
        case SDL_JOYAXISMOTION:
            if (event.jaxis.axis == 0) MoveAxis(event.jaxis.value, x_joy, 0x40, 0x80);
            if (event.jaxis.axis == 1) MoveAxis(event.jaxis.value, y_joy, 0x10, 0x20);
            break;
        case SDL_QUIT: RequestQuit(); break;
        default: break;
    }
}

int poll_event() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle_event(event);
    if (g_signalled) RequestQuit();
    return 0;
}

void Ombrix_PadState(uint32_t *pad1, uint32_t *pad2, uint32_t *system) {
    SRAM_AutosaveFrame();
    poll_event();
    *pad1 = dwPad1;
    *pad2 = dwPad2;
    *system = dwSystem;
    Pacing_FrameDone();
}

int Ombrix_Menu() { return quit ? -1 : 0; }

}  // namespace ombrix
