// State shared by the parts of the SDL front end.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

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
// The save-state keys (F5 save, F7 load, F6/F8 slot, F9 reset); true when the key is one of
// them. The request is carried out between two lines, from Ombrix_Wait.
bool States_Key(SDLKey key);
// The current slot, 1-9, and its file beside the image: game.nes, slot 3 -> game.ss3.
int States_Slot();
std::string States_FileName(const std::string &rom, int slot);
// Ends the run like Escape (Ctrl+C in the terminal, a logout).
void Signals_Install();
// Loads a cartridge and its battery file without running it; 1 when loaded, else 0.
int start_application(const char *path);

}  // namespace ombrix
