// Program entry: command line, SDL start-up, the window and the cartridge.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/sram.h"
#include "frontend/frontend.h"

namespace ombrix {

// Loads a cartridge without running it.
int start_application(const char *path) {
    szRomName = path;
    if (Ombrix_Load(szRomName.c_str()) < 0) return 0;
    LoadSRAM();
    return 1;
}

}  // namespace ombrix

using namespace ombrix;

namespace {

constexpr int kDefaultBorder = 8;
// Large enough for any screen; keeps the surface size far from overflowing.
constexpr int kMaxBorder = 4096;

int BorderFromArgs(int argc, char **argv) {
    if (argc < 4 || std::strcmp(argv[2], "-b") != 0) return kDefaultBorder;
    long border = std::atol(argv[3]);
    if (border < 0) {
        std::fprintf(stderr, "A negative border makes no sense; using 0.\n");
        return 0;
    }
    if (border > kMaxBorder) {
        std::fprintf(stderr, "Border %ld is too large; using %d.\n", border, kMaxBorder);
        return kMaxBorder;
    }
    return static_cast<int>(border);
}

// Set while the game runs: an exit from inside the loop (Xlib ends the process when the display
// goes away) still saves battery RAM on the way out.
bool g_running = false;

void SaveOnUnexpectedExit() {
    if (g_running) SaveSRAM();
}

// The display options after the image: -s N (window scale 1-8), -w (start in a window),
// -a (8:7 pixel aspect). Anything else is left to the border rule above.
struct Display {
    int scale = 0;  // 0: what fits three quarters of the screen
    bool windowed = false;
    bool aspect = false;
};

Display DisplayFromArgs(int argc, char **argv) {
    Display display;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "-w") == 0) display.windowed = true;
        if (std::strcmp(argv[i], "-a") == 0) display.aspect = true;
        if (std::strcmp(argv[i], "-s") == 0 && i + 1 < argc) {
            int scale = std::atoi(argv[++i]);
            if (scale >= 1 && scale <= 8)
                display.scale = scale;
            else
                std::fprintf(stderr, "Scale %s is not 1-8; using the default.\n", argv[i]);
        }
    }
    return display;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Ombrix - Nintendo Entertainment System emulator\n");
        std::fprintf(stderr, "%s. Usage: %s [NES format file] [-b border size; default=8]\n",
                     VERSION, argv[0]);
        SDL_Quit();
        return 0;
    }
    int border = BorderFromArgs(argc, argv);
    Display display = DisplayFromArgs(argc, argv);

    // Without any working audio driver the game still runs, silent and paced by time.
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::fprintf(stderr, "SDL_Init() failed.\n");
        return 1;
    }
    if (!Video_Open(border, display.scale, display.windowed, display.aspect, argv[1])) {
        std::fprintf(stderr, "SDL_SetVideoMode() failed.\n");
        SDL_Quit();
        return 1;
    }
    SDL_ShowCursor(SDL_DISABLE);
    if (SDL_NumJoysticks() > 0) {
        SDL_JoystickOpen(0);
        SDL_JoystickEventState(SDL_ENABLE);
    }

    szRomName = argv[1];
    if (Ombrix_Load(szRomName.c_str()) < 0) {
        std::fprintf(stderr, "%s isn't a NES format file.\n", argv[1]);
        SDL_Quit();
        return 1;
    }
    LoadSRAM();
    Signals_Install();
    g_running = true;
    std::atexit(SaveOnUnexpectedExit);
    Ombrix_Main();
    g_running = false;
    int status = SaveSRAM() == 0 ? 0 : 1;

    SDL_FreeSurface(screen);
    SDL_Quit();
    return status;
}
