// The front end's command line: the image, the border and the display options.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace ombrix {

struct Options {
    std::string image;
    int border = 8;
    int scale = 0;  // window scale 1-8; 0 lets the window code choose
    bool windowed = false;
    bool aspect = false;
    std::vector<std::string> cheats;  // Game Genie codes from --cheat, in order
    std::string record;               // --record FILE: the run's input as a movie from power-on
    std::string play;  // --play FILE: a movie played, then the controllers are the player's
};

enum class OptionsResult { Run, Usage, Help, Error };

constexpr int OPTIONS_DEFAULT_BORDER = 8;
// Large enough for any screen; keeps the surface size far from overflowing.
constexpr int OPTIONS_MAX_BORDER = 4096;

// Needs argv as main gets it. Run: options filled (warnings about a clamped border written to
// standard error); Usage: nothing to run; Help: --help asked; Error: message in error.
OptionsResult Options_Parse(int argc, char **argv, Options &options, std::string &error);
// Writes the usage line (with the program name) to the given stream.
void Options_PrintUsage(std::FILE *to, const char *program);
// Writes --help's list of the files the program reads and writes, and its exit statuses.
void Options_PrintFiles(std::FILE *to);

}  // namespace ombrix
