// Settings of the controls file beside the bindings: `rewind = SECONDS`, `fast-forward =
// FACTOR` and `key.NAME = KEY` for the keys of time control.
#include "frontend/settings.h"
#include <SDL.h>
#include "core/rewind.h"
#include "frontend/bindings.h"
#include "frontend/keys.h"
#include "frontend/speed.h"

namespace ombrix {

namespace {

// The keys the controls file may move, by name, with the key each has by default.
struct MovableKey {
    const char *name;
    SDLKey key;
};
const MovableKey kMovable[] = {
    {"key.rewind", SDLK_BACKSPACE},
    {"key.fast-forward", SDLK_TAB},
    {"key.slower", SDLK_MINUS},
    {"key.faster", SDLK_EQUALS},
    {"key.frame-advance", SDLK_BACKSLASH},
};

// Plain digits up to max; false for anything else.
bool Number(const std::string &text, uint32_t max, uint32_t &value) {
    if (text.empty() || text.size() > 6) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value <= max;
}

// A key taken from the controllers or from another of the front end's keys would stop doing
// that; the player is told instead.
std::string MoveKey(const MovableKey &movable, const std::string &value) {
    SDLKey key = SDLK_UNKNOWN;
    if (!Bindings_KeyByName(value, key)) return "unknown key \"" + value + "\"";
    if (Bindings_KeyBits(0, key) || Bindings_KeyBits(1, key))
        return "the key \"" + value + "\" is bound to a controller";
    if (!Keys_Rebind(movable.key, key))
        return "the key \"" + value + "\" is kept for the emulator itself";
    return "";
}

}  // namespace

bool Settings_Line(const std::string &control, const std::string &value, std::string &problem) {
    problem.clear();
    uint32_t number = 0;
    if (control == "rewind") {
        if (!Number(value, REWIND_MAX_SECONDS, number))
            problem = "rewind takes seconds of history, 0-600 (0: off), not \"" + value + "\"";
        else if (number != Rewind_Seconds())
            Rewind_Configure(number);
        return true;
    }
    if (control == "fast-forward") {
        if (!Number(value, SPEED_MAX_FACTOR, number))
            problem =
                "fast-forward takes a factor 0-64 (0: as fast as possible), not \"" + value + "\"";
        else
            Speed_SetFastForwardFactor(number);
        return true;
    }
    for (const MovableKey &movable : kMovable) {
        if (control != movable.name) continue;
        problem = MoveKey(movable, value);
        return true;
    }
    return false;
}

std::string Settings_DefaultText() {
    return "\n# Time control: seconds of rewind history (0: off, at most 600; about 130 KB of\n"
           "# memory a second for most games) and fast-forward's factor (0: as fast as the\n"
           "# machine allows).\n"
           "rewind = 60\n"
           "fast-forward = 4\n"
           "# Its keys may move to keys that nothing else uses:\n"
           "key.rewind = backspace\n"
           "key.fast-forward = tab\n"
           "key.slower = -\n"
           "key.faster = =\n"
           "key.frame-advance = \\\n";
}

void Settings_Reset() {
    if (Rewind_Seconds() != REWIND_DEFAULT_SECONDS) Rewind_Configure(REWIND_DEFAULT_SECONDS);
    Speed_SetFastForwardFactor(SPEED_DEFAULT_FACTOR);
    Keys_ResetKeys();
}

}  // namespace ombrix
