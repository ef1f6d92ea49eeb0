// Command-line parsing for the SDL front end: every argument understood, or a clear refusal.
#include "frontend/options.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "frontend/frontend.h"

namespace ombrix {

namespace {

// A whole decimal integer and nothing else: "12xyz", "" and the " 12" or "+12" that strtol
// would take are no number. The minus sign stays: a negative border has always meant 0.
bool ParseInteger(const char *text, long &value) {
    // One leading minus is stepped over, so "-" alone leaves no digits and is refused, and "--5"
    // fails in the loop because its second minus is not a digit.
    const char *digits = *text == '-' ? text + 1 : text;
    if (*digits == '\0') return false;
    for (const char *c = digits; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    char *end = nullptr;
    // strtol sets errno only on failure, so a stale value has to be cleared first. A number too
    // big for a long comes back as the nearest limit with errno set, and is refused here rather
    // than passed on.
    errno = 0;
    value = std::strtol(text, &end, 10);
    return *end == '\0' && errno == 0;
}

// Takes a long so that the range is checked before the value is narrowed: -3 gives 0, 5000 gives
// 4096, and what reaches the cast fits an int.
int ClampBorder(long border) {
    if (border < 0) {
        std::fprintf(stderr, "A negative border makes no sense; using 0.\n");
        return 0;
    }
    if (border > OPTIONS_MAX_BORDER) {
        std::fprintf(stderr, "Border %ld is too large; using %d.\n", border, OPTIONS_MAX_BORDER);
        return OPTIONS_MAX_BORDER;
    }
    return static_cast<int>(border);
}

// The value after an option that takes one; false with a message when there is none.
bool TakeValue(int argc, char **argv, int &i, const char *&value, std::string &error) {
    // i moves only when a value exists, and the caller's loop then steps past it: with "-b 12" at
    // 1 and 2, i becomes 2 here and 3 in the loop. The value is taken whatever it looks like, so
    // "-b -5" works and "-b -s" fails later as a number.
    if (i + 1 >= argc) {
        error = std::string("The option ") + argv[i] + " needs a number after it.";
        return false;
    }
    value = argv[++i];
    return true;
}

// Names are compared whole, so "-wa" and "-s3" are unknown options. A repeated option overwrites
// its earlier value, except --cheat, which adds to the list.
bool ParseOption(int argc, char **argv, int &i, Options &options, std::string &error) {
    const char *arg = argv[i];
    const char *value = nullptr;
    long number = 0;
    if (std::strcmp(arg, "-b") == 0) {
        if (!TakeValue(argc, argv, i, value, error)) return false;
        if (!ParseInteger(value, number)) {
            error =
                std::string("The border after -b must be a whole number, not \"") + value + "\".";
            return false;
        }
        options.border = ClampBorder(number);
        return true;
    }
    if (std::strcmp(arg, "-s") == 0) {
        if (!TakeValue(argc, argv, i, value, error)) return false;
        // Unlike the border, a scale out of range is refused, not clamped. The default 0, which
        // leaves the choice to the window code, can therefore be had only by omitting -s.
        if (!ParseInteger(value, number) || number < 1 || number > 8) {
            error = std::string("The scale after -s must be a whole number from 1 to 8, not \"") +
                    value + "\".";
            return false;
        }
        options.scale = static_cast<int>(number);
        return true;
    }
    if (std::strcmp(arg, "-w") == 0) {
        options.windowed = true;
        return true;
    }
    if (std::strcmp(arg, "--cheat") == 0) {
        if (i + 1 >= argc) {
            error = "The option --cheat needs a Game Genie code after it.";
            return false;
        }
        // The code's text is not checked here; problems with it are printed when Play starts the
        // cheats.
        options.cheats.push_back(argv[++i]);
        return true;
    }
    if (std::strcmp(arg, "-a") == 0) {
        options.aspect = true;
        return true;
    }
    if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--play") == 0) {
        // An empty name is refused because an empty record or play string means that no movie was
        // asked for.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = std::string("The option ") + arg + " needs a movie file after it.";
            return false;
        }
        (arg[2] == 'r' ? options.record : options.play) = argv[++i];
        return true;
    }
    error = std::string("Unknown option \"") + arg + "\".";
    return false;
}

}  // namespace

void Options_PrintUsage(std::FILE *to, const char *program) {
    std::fprintf(to, "%s. Usage: %s [NES format file] [-b border size; default=8]\n", VERSION,
                 program);
    std::fprintf(to,
                 "  -b N         blank border of N pixels right and below (0-4096)\n"
                 "  -s N         window scale 1-8 (a scale too large for the screen is lowered)\n"
                 "  -w           start in a window, not full screen\n"
                 "  -a           8:7 pixel aspect (every pixel the same whole width)\n"
                 "  --cheat CODE a Game Genie code of 6 or 8 letters (repeatable)\n"
                 "  --record MOVIE  record the input from power-on as an fm2 movie\n"
                 "  --play MOVIE    play an fm2 movie, then hand the controllers back\n"
                 "  --help       this text\n"
                 "  A folder in place of the image opens the game list.\n");
}

void Options_PrintFiles(std::FILE *to) {
    // The text is itself the format string, so a percent sign added to it must be doubled. The
    // exit statuses listed must agree with what main returns.
    std::fprintf(
        to,
        "Files:\n"
        "  $XDG_CONFIG_HOME/ombrix/ombrix.conf (~/.config/ombrix/ombrix.conf)  the controls\n"
        "  game.srm beside game.nes      battery RAM\n"
        "  game.ss1 ... game.ss9         save states (F5 / F7)\n"
        "  game-1.png, game-2.png ...    screenshots (F12)\n"
        "  game.cht                      cheat codes, one a line\n"
        "  game-1.fm2, game-2.fm2 ...    movies (F10), each from a state GUID.ss beside it\n"
        "  $XDG_STATE_HOME/ombrix/recent (~/.local/state/ombrix/recent)  the game list's\n"
        "                                last 10 played\n"
        "Exit status: 0 after a normal end or --help; 1 when the image is refused, the display\n"
        "  cannot be opened or the battery save or movie cannot be written; 2 for a mistake on\n"
        "  the command line or a movie that cannot be recorded or played.\n");
}

// Arguments are taken left to right and the first --help or mistake ends the parse: "--help -q"
// shows the help, while "-q --help" reports -q.
OptionsResult Options_Parse(int argc, char **argv, Options &options, std::string &error) {
    options = Options{};
    if (argc < 2) return OptionsResult::Usage;
    bool only_paths = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!only_paths && std::strcmp(arg, "--help") == 0) return OptionsResult::Help;
        // After "--" a name such as "-game.nes" can be the image, and a second "--" is itself
        // taken as a path.
        if (!only_paths && std::strcmp(arg, "--") == 0) {
            only_paths = true;
        } else if (!only_paths && arg[0] == '-' && arg[1] != '\0') {
            if (!ParseOption(argc, argv, i, options, error)) return OptionsResult::Error;
        } else if (options.image.empty()) {
            // An empty argument leaves image empty, so a later path can still fill it.
            options.image = arg;
        } else {
            error = std::string("One image at a time: \"") + arg + "\" is one too many.";
            return OptionsResult::Error;
        }
    }
    if (options.image.empty()) {
        error = "No image named.";
        return OptionsResult::Error;
    }
    // Checked after the loop because the two may come in either order. StartMovie would otherwise
    // start the recording and then replace it with the movie to play.
    if (!options.record.empty() && !options.play.empty()) {
        error = "One movie at a time: --record and --play can't be used together.";
        return OptionsResult::Error;
    }
    return OptionsResult::Run;
}

}  // namespace ombrix
