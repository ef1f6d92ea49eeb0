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

constexpr int BINDINGS_TURBOS = 2;  // turbo A (pad bit 0) and turbo B (pad bit 1)

// What a joystick button may do besides pressing controller buttons: the front end's own keys.
enum BindingAction {
    ACTION_SAVE_STATE,
    ACTION_LOAD_STATE,
    ACTION_SLOT_PREVIOUS,
    ACTION_SLOT_NEXT,
    ACTION_PAUSE,
    ACTION_SCREENSHOT,
    ACTION_RESET,
    ACTION_FAST_FORWARD,  // held, as Tab
    ACTION_REWIND,        // held, as Backspace
    ACTION_BACK,          // to the game list
    BINDINGS_ACTIONS
};

// Turbo presses a second: the default, and the range the file may set.
constexpr int BINDINGS_TURBO_RATE = 15;
constexpr int BINDINGS_TURBO_MIN = 1;
constexpr int BINDINGS_TURBO_MAX = 30;

struct Bindings {
    SDLKey key[BINDINGS_PADS][BINDINGS_BUTTONS];
    int button[BINDINGS_PADS][BINDINGS_BUTTONS];  // joystick button number, -1 for none
    SDLKey turbo_key[BINDINGS_PADS][BINDINGS_TURBOS];
    int turbo_button[BINDINGS_PADS][BINDINGS_TURBOS];
    int action_button[BINDINGS_PADS][BINDINGS_ACTIONS];  // of joystick 1 / 2, -1 for none
    int turbo_rate;
};

extern Bindings g_bindings;

// Needs nothing; sets g_bindings to the built-in controls.
void Bindings_Reset();
// Needs a key; the pad bits it presses on controller pad (0 or 1), 0 when none.
uint32_t Bindings_KeyBits(int pad, SDLKey key);
// Needs a joystick button of controller pad; the pad bits it presses, 0 when none.
uint32_t Bindings_ButtonBits(int pad, int button);
// Needs a key / a joystick button of controller pad; the turbo buttons it holds (bit 0 A,
// bit 1 B), 0 when none.
uint32_t Bindings_TurboKeyBits(int pad, SDLKey key);
uint32_t Bindings_TurboButtonBits(int pad, int button);
// Needs a button of joystick pad; the actions it does (bit N for BindingAction N).
uint32_t Bindings_ActionBits(int pad, int button);
// The name of an action in the controls file ("save_state").
const char *Bindings_ActionName(int action);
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
// True when the last Bindings_Load found no controls file at all (a first start) and wrote one.
bool Bindings_FirstStart();

}  // namespace ombrix
