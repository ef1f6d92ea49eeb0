// Program entry: command line, the image, SDL start-up, the window and the run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/quitwatch.h"
#include "core/sram.h"
#include "frontend/bindings.h"
#include "frontend/frontend.h"
#include "frontend/keys.h"
#include "frontend/movies.h"
#include "frontend/options.h"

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

constexpr int kStatusUsage = 2;

// Set while the game runs: an exit from inside the loop (Xlib ends the process when the display
// goes away) still saves battery RAM and the movie being recorded on the way out.
bool g_running = false;

void SaveOnUnexpectedExit() {
    if (!g_running) return;
    if (Frontend_Battery) SaveSRAM();
    std::string error;
    if (!Movies_Finish(error)) std::fprintf(stderr, "Can't write the movie (%s)\n", error.c_str());
}

// A quit signal the loop did not answer in time (a frame that never ends): the battery RAM of
// the last whole frame is saved, and the status is the one a normal end would give.
int SaveOnStuckQuit(int) { return SRAM_SaveCopy() == 0 ? 0 : 1; }

// Reads the image and checks its board before any window opens, so a bad image never
// flashes one. Returns false after the one message that says why.
bool ReadImage(const std::string &path) {
    szRomName = path;
    if (Ombrix_ReadRom(szRomName.c_str()) < 0) {
        std::fprintf(stderr, "%s\n", Ombrix_LoadError().c_str());
        return false;
    }
    return Ombrix_BoardSupported();
}

// SDL falls back to a driver that shows nothing (no DISPLAY): unless that was asked for, a
// game running invisibly helps nobody.
bool VideoDriverVisible() {
    char name[64] = "";
    if (!SDL_VideoDriverName(name, sizeof name)) return true;
    if (std::strcmp(name, "dummy") != 0 && std::strcmp(name, "offscreen") != 0) return true;
    for (const char *variable : {"SDL_VIDEODRIVER", "SDL_VIDEO_DRIVER"}) {
        const char *asked = std::getenv(variable);
        if (asked && std::strstr(asked, name)) return true;
    }
    std::fprintf(stderr,
                 "No display to open the window on: SDL fell back to its \"%s\" video "
                 "driver (is DISPLAY set?).\n",
                 name);
    return false;
}

bool StartSdl() {
    // Without any working audio driver the game still runs, silent and paced by time.
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        std::fprintf(stderr, "SDL_Init() failed: %s\n", SDL_GetError());
        return false;
    }
    return VideoDriverVisible();
}

// The window (or full screen) at the asked scale and aspect, with the master colours loaded.
bool OpenWindow(const Options &options) {
    if (!Video_Open(options.border, options.scale, options.windowed, options.aspect,
                    options.image.c_str())) {
        std::fprintf(stderr, "SDL_SetVideoMode() failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    // The first joystick is controller 1's, the second controller 2's.
    for (int i = 0; i < SDL_NumJoysticks() && i < 2; ++i) SDL_JoystickOpen(i);
    if (SDL_NumJoysticks() > 0) SDL_JoystickEventState(SDL_ENABLE);
    return true;
}

// A movie to record or play, checked before the window opens; false after saying why.
bool StartMovie(const Options &options) {
    std::string error;
    if (!options.record.empty() && !Movies_StartRecording(options.record, options.image, error)) {
        std::fprintf(stderr, "Can't record the movie %s (%s)\n", options.record.c_str(),
                     error.c_str());
        return false;
    }
    if (!options.play.empty() && !Movies_StartPlaying(options.play, error)) {
        std::fprintf(stderr, "%s: can't play the movie (%s)\n", options.play.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    Ombrix_IgnoreFileSizeSignal();
    Options options;
    std::string error;
    switch (Options_Parse(argc, argv, options, error)) {
        case OptionsResult::Usage:
            std::fprintf(stderr, "Ombrix - Nintendo Entertainment System emulator\n");
            std::fprintf(stderr, "%s. Usage: %s [NES format file] [-b border size; default=8]\n",
                         VERSION, argv[0]);
            return 0;
        case OptionsResult::Help:
            Options_PrintUsage(stdout, argv[0]);
            Keys_PrintHelp(stdout);
            return 0;
        case OptionsResult::Error:
            std::fprintf(stderr, "%s\n", error.c_str());
            Options_PrintUsage(stderr, argv[0]);
            return kStatusUsage;
        case OptionsResult::Run: break;
    }
    if (!ReadImage(options.image)) return 1;
    Bindings_Load();
    // The movie's checksum is of the image as read, before any board can write its patterns.
    if (!StartMovie(options)) return kStatusUsage;
    // A movie's run is the same in both hosts: from power-on without the battery file, and
    // what it leaves in battery RAM is not the player's save.
    Frontend_Battery = !Movies_Active();

    if (!StartSdl()) {
        SDL_Quit();
        return 1;
    }
    if (!OpenWindow(options)) {
        SDL_Quit();
        return 1;
    }
    // The image was read and its board checked above; the reset powers the console on.
    if (Ombrix_Reset() < 0) {
        SDL_Quit();
        return 1;
    }
    if (Frontend_Battery) LoadSRAM();
    Ombrix_WatchQuitSignals(SaveOnStuckQuit);
    g_running = true;
    std::atexit(SaveOnUnexpectedExit);
    Ombrix_Main();
    Ombrix_QuitServiced();
    g_running = false;
    int status = !Frontend_Battery || SaveSRAM() == 0 ? 0 : 1;
    if (!Movies_Finish(error)) {
        std::fprintf(stderr, "Can't write the movie (%s)\n", error.c_str());
        status = 1;
    }
    if (Frontend_Failed) status = kStatusUsage;

    SDL_FreeSurface(screen);
    SDL_Quit();
    return status;
}
