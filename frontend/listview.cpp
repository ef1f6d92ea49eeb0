// The game list on screen: one image a line, the cursor moved by the keys, scrolled to stay seen.
#include <algorithm>
#include <string>
#include "core/palette.h"
#include "core/quitwatch.h"
#include "frontend/frontend.h"
#include "frontend/gamelist.h"

namespace ombrix {

namespace {

constexpr int kCursorPaper = 0x02;  // dark blue behind the chosen line
constexpr int kPaper = 0x0F;        // black

// Letters a little larger than the messages' at the same size of window.
int Zoom() {
    if (!screen) return 2;
    return std::max(2, std::min(screen->w / 256, screen->h / 240) + 1);
}

std::string RowText(const GameEntry &entry) {
    std::string text = (entry.recent ? "* " : "  ") + entry.name;
    if (!entry.error.empty()) text += " - " + entry.error;
    return text;
}

void Draw(const std::string &title, const std::vector<GameEntry> &entries, int selected, int &top) {
    SDL_FillRect(screen, nullptr, NesPalette[kPaper]);
    const int zoom = Zoom(), line = 7 * zoom, margin = 2 * zoom;
    int y = margin;
    std::string heading =
        title + " - " + std::to_string(entries.size()) + (entries.size() == 1 ? " game" : " games");
    y += Overlay_DrawText(screen, heading, margin, y, screen->w - margin, zoom, kPaper) + line / 2;
    const int footer = line + margin;
    int rows = std::max(1, (screen->h - y - footer) / line);
    // The cursor stays on screen: the page scrolls when it would leave it.
    if (selected < top) top = selected;
    if (selected >= top + rows) top = selected - rows + 1;
    if (entries.empty())
        Overlay_DrawText(screen, "No .nes images in this folder", margin, y, screen->w, zoom,
                         kPaper);
    for (int i = top; i < static_cast<int>(entries.size()) && i < top + rows; ++i, y += line)
        Overlay_DrawText(screen, RowText(entries[static_cast<size_t>(i)]), margin, y,
                         screen->w - margin, zoom, i == selected ? kCursorPaper : kPaper);
    Overlay_DrawText(screen, "Return plays - Esc quits - * played lately", margin,
                     screen->h - footer, screen->w - margin, zoom, kPaper);
    SDL_Flip(screen);
}

// What a key does to the cursor; false for a key the list does not use.
bool Move(SDLKey key, int count, int page, int &selected) {
    switch (key) {
        case SDLK_UP: selected -= 1; break;
        case SDLK_DOWN: selected += 1; break;
        case SDLK_PAGEUP: selected -= page; break;
        case SDLK_PAGEDOWN: selected += page; break;
        case SDLK_HOME: selected = 0; break;
        case SDLK_END: selected = count - 1; break;
        default: return false;
    }
    selected = std::clamp(selected, 0, std::max(0, count - 1));
    return true;
}

}  // namespace

int GameList_Choose(const std::string &title, const std::vector<GameEntry> &entries,
                    int &selected) {
    const int count = static_cast<int>(entries.size());
    selected = std::clamp(selected, 0, std::max(0, count - 1));
    int top = 0;
    SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL);
    int chosen = -2;
    bool dirty = true;
    while (chosen == -2) {
        if (dirty) Draw(title, entries, selected, top);
        dirty = false;
        SDL_Event event;
        while (chosen == -2 && SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) chosen = -1;
            if (event.type == SDL_VIDEOEXPOSE) dirty = true;
            if (event.type != SDL_KEYDOWN) continue;
            const SDL_keysym &key = event.key.keysym;
            if (key.sym == SDLK_ESCAPE) {
                chosen = -1;
            } else if (key.sym == SDLK_RETURN && (key.mod & (KMOD_LALT | KMOD_RALT))) {
                Video_ToggleFullScreen();
                dirty = true;
            } else if (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) {
                if (count > 0) chosen = selected;
            } else if (Move(key.sym, count, 10, selected)) {
                dirty = true;
            }
        }
        // Ctrl+C, a logout or a kill: leave the list as Escape does.
        if (Ombrix_QuitSignal()) chosen = -1;
        if (chosen == -2) SDL_Delay(15);
    }
    SDL_EnableKeyRepeat(0, 0);
    // The game draws only its picture: the list must not stay in the border or the bars.
    for (int i = 0; i < 2; ++i) {
        SDL_FillRect(screen, nullptr, 0);
        SDL_Flip(screen);
    }
    return chosen;
}

}  // namespace ombrix
