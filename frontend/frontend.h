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

// Needs SDL's video started; opens the display (full screen unless windowed) with the master
// palette and the caption; scale 0 picks the largest that fits three quarters of the screen.
// Returns false when no mode can be set.
bool Video_Open(int border, int scale, bool windowed, bool aspect, const char *image_path);
// Switches between the window and full screen.
void Video_ToggleFullScreen();
// Shows the frame last copied by Ombrix_LoadFrame, if it has not been shown yet.
void Video_Present();
// Sleeps until the next tick of the frame clock (1 / 60.0988 s), then shows the frame.
void Pacing_FrameDone();
// Ends the run like Escape (Ctrl+C in the terminal, a logout).
void Signals_Install();

}  // namespace ombrix
