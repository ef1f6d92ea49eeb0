// Controls of the two controllers: which key and which joystick button presses which button.
#pragma once
#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

constexpr int BINDINGS_PADS = 2;
constexpr int BINDINGS_BUTTONS = 8;  // A B Select Start Up Down Left Right, bit 0 to bit 7

struct Bindings {
    SDLKey key[BINDINGS_PADS][BINDINGS_BUTTONS];
    int button[BINDINGS_PADS][BINDINGS_BUTTONS];  // joystick button number, -1 for none
};

extern Bindings g_bindings;

// Needs nothing; sets g_bindings to the built-in controls.
void Bindings_Reset();
// Needs a key; the pad bits it presses on controller pad (0 or 1), 0 when none.
uint32_t Bindings_KeyBits(int pad, SDLKey key);
// Needs a joystick button of controller pad; the pad bits it presses, 0 when none.
uint32_t Bindings_ButtonBits(int pad, int button);
// Needs a key's name as SDL gives it, in lower case ("x", "right shift", "[1]"); true with
// the key when there is one of that name.
bool Bindings_KeyByName(const std::string &name, SDLKey &key);
// True for a key the front end keeps for itself (quit, pause, screenshot, save states...).
bool Bindings_IsReserved(SDLKey key);

// Applies the lines of a controls file over g_bindings; each bad line adds one message
// ("LINE: why") to problems and changes nothing.
void Bindings_Parse(const std::string &text, std::vector<std::string> &problems);
// The text of a controls file holding the built-in controls, with comments.
std::string Bindings_DefaultText();
// Where the controls file lives: $XDG_CONFIG_HOME/ombrix/ombrix.conf, else under
// $HOME/.config; "" when neither variable is set.
std::string Bindings_ConfigPath();
// A controls file is a few lines; a larger one is refused whole.
constexpr size_t BINDINGS_MAX_FILE_BYTES = 64 * 1024;
// Reads the controls file (writing the defaults there first when it is missing) if it is a
// regular file of at most BINDINGS_MAX_FILE_BYTES: a FIFO, a device, a folder or a link to
// nothing is refused at once with a message, and the built-in controls stay. Problems are
// written to standard error with the file name and line number, quoting at most 80
// characters of the line with control bytes escaped.
void Bindings_Load();

}  // namespace ombrix
