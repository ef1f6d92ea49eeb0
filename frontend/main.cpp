// Program entry: command line, the image, SDL start-up, the window and the run.
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/cartridge.h"
#include "core/cheats.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/quitwatch.h"
#include "core/sram.h"
#include "frontend/bindings.h"
#include "frontend/frontend.h"
#include "frontend/gamelist.h"
#include "frontend/keys.h"
#include "frontend/movies.h"
#include "frontend/options.h"
#include "frontend/timeline.h"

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
constexpr Uint32 kFirstStartMillis = 6000;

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

// The first joystick is controller 1's, the second controller 2's.
void OpenJoysticks() {
    for (int i = 0; i < SDL_NumJoysticks() && i < 2; ++i) SDL_JoystickOpen(i);
    if (SDL_NumJoysticks() > 0) SDL_JoystickEventState(SDL_ENABLE);
}

// SDL 1.2 counts the joysticks only when its joystick part starts and has no event for one
// plugged in later; between two games of the list nothing is held, so it is started afresh
// there and finds what was plugged in meanwhile.
void RescanJoysticks() {
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) OpenJoysticks();
}

// Reads the image and checks its board before any window opens, so a bad image never
// flashes one. Returns false after the one message that says why, also kept in reason.
bool ReadImage(const std::string &path, std::string &reason) {
    szRomName = path;
    if (Ombrix_ReadRom(szRomName.c_str()) < 0) {
        reason = Ombrix_LoadError();
        std::fprintf(stderr, "%s\n", reason.c_str());
        return false;
    }
    if (Ombrix_BoardSupported()) return true;
    reason = "Mapper #" + std::to_string(Ombrix_BoardNumber()) + " is unsupported.";
    Ombrix_ReleaseRom();
    return false;
}

void SetCaption(const std::string &path) {
    size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    std::string caption =
        std::string(VERSION) + " - " + (slash == std::string::npos ? path : path.substr(slash + 1));
    SDL_WM_SetCaption(caption.c_str(), VERSION);
}

// Plays the image just read: power on, battery file and cheats, the run, and the battery saved
// at its end. Every game starts from the same front-end state: no button held, not paused,
// slot 1. Returns 0, or 1 when the battery file could not be written.
int Play(const Options &options) {
    Input_Reset();
    States_Reset();
    // The rewind history and the frame count are the last game's.
    Timeline_Reset();
    // The image was read and its board checked; the reset powers the console on.
    if (Ombrix_Reset() < 0) {
        Ombrix_ReleaseRom();
        return 1;
    }
    if (Frontend_Battery) LoadSRAM();
    for (const std::string &problem : Cheats_Start(szRomName, options.cheats))
        std::fprintf(stderr, "%s\n", problem.c_str());
    g_running = true;
    Ombrix_Main();  // ends with the cartridge released and the sound closed
    // A quit signal ended the game: the exit is under way, the watchdog may stand down.
    if (Ombrix_QuitSignal()) Ombrix_QuitServiced();
    g_running = false;
    int status = !Frontend_Battery || SaveSRAM() == 0 ? 0 : 1;
    // A movie (F10 or --record) ends with its game: the list's next game starts none.
    std::string error;
    if (!Movies_Finish(error)) {
        std::fprintf(stderr, "Can't write the movie (%s)\n", error.c_str());
        status = 1;
    }
    Cheats_Set({});
    return status;
}

// ombrix FOLDER: the list, a game, back to the list (F2) until Escape or a quit. Returns the
// exit status: 1 when a battery file could not be written.
int RunList(const Options &options) {
    std::vector<GameEntry> entries;
    std::string error;
    if (!GameList_Scan(options.image, entries, error)) {
        std::fprintf(stderr, "Can't read the folder %s\n", error.c_str());
        return 1;
    }
    int status = 0, selected = 0;
    for (;;) {
        std::vector<GameEntry> shown = entries;
        GameList_Order(shown, GameList_ReadHistory());
        SetCaption(options.image);
        RescanJoysticks();
        int chosen = GameList_Choose(options.image, shown, selected);
        if (chosen < 0) break;
        GameEntry &pick = shown[static_cast<size_t>(chosen)];
        auto original = std::find_if(entries.begin(), entries.end(),
                                     [&](const GameEntry &e) { return e.path == pick.path; });
        std::string reason;
        if (!ReadImage(pick.path, reason)) {
            // The line names the image already: its reason without the path.
            size_t at = reason.find(pick.path);
            if (at != std::string::npos) reason.erase(at, pick.path.size());
            while (!reason.empty() && (reason[0] == ' ' || reason[0] == ':')) reason.erase(0, 1);
            if (original != entries.end()) original->error = reason;
            continue;
        }
        if (original != entries.end()) original->error.clear();
        GameList_Remember(pick.path);
        selected = 0;  // the game just played is first in the list from now on
        SetCaption(pick.path);
        status |= Play(options);
        if (!Input_TakeBackRequest()) break;
        quit = 0;
    }
    return status;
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
    // A first start (no controls file before this one) says how to get help and out.
    if (Bindings_FirstStart())
        Overlay_ShowFor(kFirstStartMillis, "F1 keys - Esc quits - Alt+Return window");
    OpenJoysticks();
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
            Options_PrintFiles(stdout);
            return 0;
        case OptionsResult::Error:
            std::fprintf(stderr, "%s\n", error.c_str());
            Options_PrintUsage(stderr, argv[0]);
            return kStatusUsage;
        case OptionsResult::Run: break;
    }
    struct stat info;
    const bool list = stat(options.image.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    std::string reason;
    if (!list && !ReadImage(options.image, reason)) return 1;
    // A movie belongs to one image, whose checksum it holds.
    if (list && (!options.record.empty() || !options.play.empty())) {
        std::fprintf(stderr, "--record and --play take an image, not a folder\n");
        return kStatusUsage;
    }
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
    Ombrix_WatchQuitSignals(SaveOnStuckQuit);
    std::atexit(SaveOnUnexpectedExit);
    Input_SetListMode(list);
    int status = list ? RunList(options) : Play(options);
    Ombrix_QuitServiced();
    if (Frontend_Failed) status = kStatusUsage;

    SDL_FreeSurface(screen);
    SDL_Quit();
    return status;
}
