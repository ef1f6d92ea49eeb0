// State shared by the parts of the SDL front end.
#pragma once
#include <SDL.h>
#include <cstdint>

namespace ombrix {

extern SDL_Surface *screen;
extern uint8_t quit;
extern const char *const VERSION;

// Controller 1 as the player holds it, controller 2 (never pressed), and system requests.
extern uint32_t dwPad1;
extern uint32_t dwPad2;
extern uint32_t dwSystem;
// Last direction reported by joystick axes 0 (horizontal) and 1 (vertical): -1, 0 or 1.
extern int8_t x_joy;
extern int8_t y_joy;

int poll_event();
// Handles one SDL event as the binding table says.
void handle_event(const SDL_Event &event);

// True while the audio device takes samples and so sets the emulation's speed.
bool Audio_IsPacing();
// Sleeps until the next 1/60 s frame time when nothing else paces the emulation.
void Pacing_FrameDone();
// Ends the run like Escape (Ctrl+C in the terminal, a logout).
void Signals_Install();

}  // namespace ombrix
