// State shared by the parts of the SDL front end.
#pragma once
#include <SDL.h>
#include <cstdint>
#include <string>

namespace ombrix {

extern SDL_Surface *screen;
extern uint8_t quit;
extern const char *const VERSION;

// Controllers 1 and 2 as the player holds them, and system requests.
extern uint32_t dwPad1;
extern uint32_t dwPad2;
extern uint32_t dwSystem;
// Last direction reported by the first joystick's axes 0 (horizontal) and 1 (vertical):
// -1, 0 or 1.
extern int8_t x_joy;
extern int8_t y_joy;

int poll_event();
// Handles one SDL event as the bindings (frontend/bindings.h) and the front end's keys say.
void handle_event(const SDL_Event &event);
// What the front end's keys do (frontend/keys.cpp binds them).
void Input_RequestQuit();
// Needs to know whether a game list is open (ombrix FOLDER); the back key (F2) then ends the
// game and returns to it, otherwise it only says there is none.
void Input_SetListMode(bool list);
void Input_RequestBack();
// True once after a game ended by the back key (and not by a quit signal).
bool Input_TakeBackRequest();
void Input_TogglePause();
void Input_SetFastForward(bool fast);
void Input_ToggleClip();
void Input_ToggleMute();
void Input_TakeScreenshot();
// Switches the game's cheat codes off and on (a message says which).
void Input_ToggleCheats();
// Frame advance: pauses a running game; while paused, each press lets one frame run.
void Input_FrameAdvance();
// True once for each press of frame advance while paused (the paused wait lets a frame go).
bool Input_TakeAdvance();
// Needs nothing; the status line for what is going on (rewind, pause, fast-forward, speed).
void Input_ShowStatus();
// Set when the run cannot go on as asked (a movie's start state refused): the exit status
// then says so.
extern bool Frontend_Failed;
// Needs the three words the loop latches; stores the pads as held and tapped since the last
// call (taps then forgotten) and the system requests.
void Input_TakePads(uint32_t *pad1, uint32_t *pad2, uint32_t *system);
// Needs a frame count and a turbo rate (presses a second); true when the turbo buttons are
// down on that frame.
bool Input_TurboPressed(uint32_t frame, int rate);
// The front end's frame at vertical blank, in order: the test seam below, battery RAM saved
// and copied, events drained, the pause wait, then pacing and showing the frame.
void Frontend_Frame();
// Needs nothing; releases every button and leaves pause and fast-forward.
void Input_Reset();
// True while the player has paused the game (p) / holds fast-forward (Tab).
bool Input_Paused();
bool Input_FastForward();
// False for a frame that need not be shown (fast-forward shows about 60 a second).
bool Input_PresentFrame();

// Needs a text; shows it over the picture for two seconds (printf-style format).
void Overlay_Show(const char *format, ...);
// Needs a time in milliseconds and a text; shows it over the picture that long.
void Overlay_ShowFor(Uint32 millis, const char *format, ...);
// Needs the display surface; draws one line of text on a box of the console colour paper, its
// font pixels zoom screen pixels, cut to width. Returns the line's height.
int Overlay_DrawText(SDL_Surface *surface, const std::string &text, int x, int y, int width,
                     int zoom, int paper);
// Shows or hides the front end's keys over the picture (F1).
void Overlay_ToggleHelp();
bool Overlay_HelpShown();
// Needs a text or null; shows it over the picture until it is changed (null: nothing).
void Overlay_SetStatus(const char *text);
// The status line now, or "".
const std::string &Overlay_Status();
// The short-lived message still on screen, or "".
const std::string &Overlay_Message();
// Needs the display surface; draws the status line, the message and the key help over the
// picture whose top-left corner is at (x, y), width pixels wide and shown at scale (surface
// rows per console row): the letters grow with it.
void Overlay_Draw(SDL_Surface *surface, int x, int y, int width, int scale = 1);

// Needs the image path and a presented frame in WorkFrame; writes it as stem-N.png beside the
// image (the first N not taken) in the colours the surface shows. Returns the path written,
// or "" with the reason in error.
std::string Screenshot_Save(const std::string &image, std::string &error);

// Needs SDL's video started; opens the display (full screen unless windowed) with the master
// palette and the caption; scale 0 picks the largest that fits three quarters of the screen.
// Returns false when no mode can be set.
bool Video_Open(int border, int scale, bool windowed, bool aspect, const char *image_path);
// Switches between the window and full screen.
void Video_ToggleFullScreen();
// Shows the frame last copied by Ombrix_LoadFrame, if it has not been shown yet.
void Video_Present();
// Needs the speed in percent (over 0); sleeps until the next tick of the frame clock
// (1 / 60.0988 s at 100%, twice as long at 50%), then shows the frame.
void Pacing_FrameDone(int percent);
// The save-state keys (F5 save, F7 load, F6/F8 slot, F9 reset); true when the key is one of
// them. The request is carried out between two lines, from Ombrix_Wait.
bool States_Key(SDLKey key);
// The current slot, 1-9, and its file beside the image: game.nes, slot 3 -> game.ss3.
int States_Slot();
// Needs nothing; slot 1 and no request waiting, as at the start (each game of the list).
void States_Reset();
// True while a key's request waits for the end of the line.
bool States_Pending();
std::string States_FileName(const std::string &rom, int slot);
// Needs a save or load message and the state's path; its reason short enough for the picture,
// without the path (the slot names it): "was saved from another image".
std::string States_ShortReason(const std::string &message, const std::string &path);
// Test seam: when set, called first in every Frontend_Frame (the quit watchdog's test uses it
// to make a frame that never ends).
extern void (*Frontend_FrameHook)();
// False while a movie runs: its run starts from a console without the battery file, and its
// battery RAM is not the player's to keep.
extern bool Frontend_Battery;
// Loads a cartridge and its battery file without running it; 1 when loaded, else 0.
int start_application(const char *path);

}  // namespace ombrix
