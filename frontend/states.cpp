// Save-state and reset keys of the SDL front end: F5 saves to the current slot, F7 loads it,
// F6 and F8 choose the slot (1-9), F9 is the console's reset button (a command of the next
// frame, as in movies).
#include <cstdio>
#include <string>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/savestate.h"
#include "core/sram.h"
#include "frontend/frontend.h"
#include "frontend/movies.h"
#include "frontend/timeline.h"

namespace ombrix {

namespace {

enum class StateRequest { None, Save, Load };

StateRequest g_request = StateRequest::None;
int g_slot = 1;

void ShowSlot() {
    std::fprintf(stderr, "Save-state slot %d.\n", g_slot);
    Overlay_Show("Slot %d", g_slot);
}

}  // namespace

std::string States_ShortReason(const std::string &message, const std::string &path) {
    std::string text = message;
    size_t at = text.find(path);
    if (at != std::string::npos) text.erase(at, path.size() + (at == 0 ? 1 : 0));
    const std::string unreadable = "Can't read the state  (";
    if (text.rfind(unreadable, 0) == 0) text = text.substr(unreadable.size());
    while (!text.empty() && (text.back() == '.' || text.back() == ')' || text.back() == ' '))
        text.pop_back();
    constexpr size_t kMaxChars = 40;
    if (text.size() > kMaxChars) text = text.substr(0, kMaxChars - 3) + "...";
    return text;
}

namespace {

// A movie's run stays one run: during a movie only a state saved during it loads, and the
// movie goes back to that state's frame.
void LoadSlot(const std::string &path) {
    std::string why;
    if (!Movies_StateMayLoad(g_slot, why)) {
        std::fprintf(stderr, "State %d not loaded: %s.\n", g_slot, why.c_str());
        Overlay_Show("State %d not loaded: %s", g_slot, States_ShortReason(why, path).c_str());
        return;
    }
    bool loaded = Ombrix_LoadState(path.c_str()) == 0;
    std::fprintf(stderr, "%s\n", Ombrix_StateMessage());
    if (!loaded) {
        Overlay_Show("State %d not loaded: %s", g_slot,
                     States_ShortReason(Ombrix_StateMessage(), path).c_str());
        return;
    }
    Overlay_Show("State %d loaded", g_slot);
    Timeline_StateLoaded(Movies_StateLoaded(g_slot, Timeline_Frame()));
}

void RunRequest(StateRequest request) {
    std::string path = States_FileName(szRomName, g_slot);
    switch (request) {
        case StateRequest::Save: {
            bool saved = Ombrix_SaveState(path.c_str()) == 0;
            std::fprintf(stderr, "%s\n", Ombrix_StateMessage());
            if (saved) {
                Movies_StateSaved(g_slot, Timeline_Frame());
                Overlay_Show("State %d saved", g_slot);
            } else {
                Overlay_Show("State %d not saved: %s", g_slot,
                             States_ShortReason(Ombrix_StateMessage(), path).c_str());
            }
            break;
        }
        case StateRequest::Load: LoadSlot(path); break;
        case StateRequest::None: break;
    }
}

}  // namespace

std::string States_FileName(const std::string &rom, int slot) {
    std::string extension = "ss" + std::to_string(slot);
    size_t slash = rom.find_last_of('/');
    size_t dot = rom.find_last_of('.');
    bool dot_in_name = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (dot_in_name ? rom.substr(0, dot + 1) : rom + ".") + extension;
}

int States_Slot() { return g_slot; }

void States_Reset() {
    g_slot = 1;
    g_request = StateRequest::None;
}

bool States_Pending() { return g_request != StateRequest::None; }

bool States_Key(SDLKey key) {
    switch (key) {
        case SDLK_F5: g_request = StateRequest::Save; return true;
        case SDLK_F7: g_request = StateRequest::Load; return true;
        case SDLK_F9: Timeline_RequestCommand(MOVIE_SOFT_RESET); return true;
        case SDLK_F6:
            g_slot = g_slot == 1 ? 9 : g_slot - 1;
            ShowSlot();
            return true;
        case SDLK_F8:
            g_slot = g_slot == 9 ? 1 : g_slot + 1;
            ShowSlot();
            return true;
        default: return false;
    }
}

// Keys are read in the middle of the vertical-blank work; what they ask for is done once that
// line's work is over, between two lines, the moment at which the headless host also saves
// and loads, so states move between the two hosts unchanged. The frame just ended is kept in
// the rewind history first, so a state loaded now starts the history afresh.
void Ombrix_Wait() {
    Timeline_AfterLine();
    Movies_AfterLine();
    if (g_request == StateRequest::None) return;
    StateRequest request = g_request;
    g_request = StateRequest::None;
    RunRequest(request);
}

}  // namespace ombrix
