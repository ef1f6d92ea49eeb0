// The front end's own keys in one table: the key handler, the keys the controls file may not
// take, --help and README's key table all read it. A new key is one row.
#include "frontend/keys.h"
#include "frontend/frontend.h"
#include "frontend/movies.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"

namespace ombrix {

namespace {

// Not const: the controls file may move the time-control keys (Keys_Rebind).
FrontendKey kKeys[] = {
    {SDLK_F1, KMOD_NONE, "F1", "shows these keys over the picture (F1 again hides them)",
     Overlay_ToggleHelp, nullptr},
    {SDLK_p, KMOD_NONE, "p",
     "pause and resume: the game stops, the sound is silent, the window still answers",
     Input_TogglePause, nullptr},
    {SDLK_TAB, KMOD_NONE, "Tab (held)",
     "fast-forward at 4x, sound muted (`fast-forward =` in the controls file sets the factor; 0: "
     "as fast as the machine allows)",
     [] { Input_SetFastForward(true); }, [] { Input_SetFastForward(false); }},
    {SDLK_BACKSPACE, KMOD_NONE, "Backspace (held)",
     "rewind: the game runs backwards at its own speed, sound muted, up to 60 s back (`rewind =` "
     "in the controls file); let go and it plays on from there",
     [] { Timeline_SetRewind(true); }, [] { Timeline_SetRewind(false); }},
    {SDLK_MINUS, KMOD_NONE, "-", "slower: 400%, 200%, 100%, 50%, 25% of the console's speed",
     Speed_Slower, nullptr},
    {SDLK_EQUALS, KMOD_NONE, "=",
     "faster, up to 400%; the sound follows the speed from 50% to 200%, muted outside",
     Speed_Faster, nullptr},
    {SDLK_BACKSLASH, KMOD_NONE, "\\",
     "frame advance: pauses, then each press runs one frame (p resumes)", Input_FrameAdvance,
     nullptr},
    {SDLK_F12, KMOD_NONE, "F12",
     "screenshot: `game-1.png`, `game-2.png`... beside the image (`game.nes`)",
     Input_TakeScreenshot, nullptr},
    {SDLK_c, KMOD_NONE, "c", "blanks the background of the top 8 and bottom 7 lines (on/off)",
     Input_ToggleClip, nullptr},
    {SDLK_m, KMOD_NONE, "m", "sound off/on (the game keeps its speed)", Input_ToggleMute, nullptr},
    {SDLK_F5, KMOD_NONE, "F5", "save the state to the current slot", [] { States_Key(SDLK_F5); },
     nullptr},
    {SDLK_F7, KMOD_NONE, "F7", "load the state of the current slot", [] { States_Key(SDLK_F7); },
     nullptr},
    {SDLK_F6, KMOD_NONE, "F6", "previous slot (1-9, round; slot 1 at start)",
     [] { States_Key(SDLK_F6); }, nullptr},
    {SDLK_F8, KMOD_NONE, "F8", "next slot", [] { States_Key(SDLK_F8); }, nullptr},
    {SDLK_F9, KMOD_NONE, "F9",
     "the console's reset button: work RAM, cartridge RAM and the board's game choice stay",
     [] { States_Key(SDLK_F9); }, nullptr},
    {SDLK_F2, KMOD_NONE, "F2",
     "back to the game list (`ombrix FOLDER`): battery RAM is saved, the list comes back",
     Input_RequestBack, nullptr},
    {SDLK_F3, KMOD_NONE, "F3",
     "cheats off/on: the `--cheat` codes and those of `game.cht` beside the image",
     Input_ToggleCheats, nullptr},
    {SDLK_F10, KMOD_NONE, "F10",
     "movie: records from this moment into `game-1.fm2`, `game-2.fm2`... beside the image (its "
     "start state beside it as `GUID.ss`); F10 again stops and writes it",
     Movies_Key, nullptr},
    {SDLK_RETURN, static_cast<SDLMod>(KMOD_LALT | KMOD_RALT), "Alt+Return",
     "switches between full screen and a window", Video_ToggleFullScreen, nullptr},
    {SDLK_ESCAPE, KMOD_NONE, "Escape",
     "quit (battery RAM is saved); closing the window and Ctrl+C do the same", Input_RequestQuit,
     nullptr},
};

// Computed from the table itself, so a row added above is counted by each loop below with nothing
// else to update.
constexpr int kCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

// Each row's own key, taken before any rebinding.
const SDLKey *DefaultKeys() {
    // Static, so the pointer handed back stays good after the return.
    static SDLKey defaults[kCount];
    static bool taken = false;
    // The copy is made once, on the first call, and must come before any row's key is changed.
    // Keys_Rebind keeps that order: its search calls this function before it writes to the table.
    if (!taken) {
        for (int i = 0; i < kCount; ++i) defaults[i] = kKeys[i].key;
        taken = true;
    }
    return defaults;
}

}  // namespace

// This is the live table, so keys moved by Keys_Rebind show through the pointer. No end marker
// closes it: valid rows run from 0 to Keys_Count() - 1.
const FrontendKey *Keys_Table() { return kKeys; }

// The row is found by its default key, not its present one, so it can be moved again: after
// Backspace's row goes to r, SDLK_BACKSPACE still names it.
bool Keys_Rebind(SDLKey default_key, SDLKey key) {
    int row = -1;
    for (int i = 0; i < kCount; ++i)
        if (DefaultKeys()[i] == default_key) row = i;
    // SDL reports SDLK_UNKNOWN for keys it has no name for, so a row on it would answer to all of
    // them.
    if (row < 0 || key == SDLK_UNKNOWN) return false;
    // Checked against the keys in use now, not the defaults. A row may be given the key it already
    // has, and a key its row has left is free. To swap Tab and Backspace, one of them must first
    // move to a third key.
    for (int i = 0; i < kCount; ++i)
        if (i != row && kKeys[i].key == key) return false;
    kKeys[row].key = key;
    return true;
}

void Keys_ResetKeys() {
    // No clash check is needed, since the default keys all differ and every row is set back
    // together.
    for (int i = 0; i < kCount; ++i) kKeys[i].key = DefaultKeys()[i];
}
int Keys_Count() { return kCount; }

const FrontendKey *Keys_Find(SDLKey key) {
    // Keys_Rebind lets no two rows share a key, so the first match is the only one.
    for (const FrontendKey &row : kKeys)
        if (row.key == key) return &row;
    return nullptr;
}

void Keys_PrintHelp(std::FILE *to) {
    std::fprintf(to, "Keys (controller keys are set in the controls file):\n");
    // The texts are README's, whose `code` marks mean nothing in a terminal.
    for (const FrontendKey &row : kKeys) {
        // Labels are padded to 11 columns but never cut: "Backspace (held)" has 16 characters, so
        // its text starts 5 columns further right.
        std::fprintf(to, "  %-11s ", row.label);
        // Written one character at a time, which drops the marks and also passes the % in "400%"
        // through as plain text.
        for (const char *c = row.does; *c; ++c)
            if (*c != '`') std::fputc(*c, to);
        std::fputc('\n', to);
    }
}

}  // namespace ombrix
