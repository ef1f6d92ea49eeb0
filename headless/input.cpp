// Controller scripts: "FRAME BUTTON..." per line, '#' starts a comment; and each frame's input
// from the script or a movie.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include "headless/host.h"

namespace ombrix {

// The index in kNames is the button's bit number, A being 0 and Right 7. Names must match exactly,
// case included.
static int ButtonBit(const std::string &name) {
    static const char *const kNames[8] = {"A",  "B",    "Select", "Start",
                                          "Up", "Down", "Left",   "Right"};
    for (int bit = 0; bit < 8; ++bit)
        if (name == kNames[bit]) return bit;
    return -1;
}

// A button of controller 1 (`A`), of controller 2 (`2:A`), or a command of this frame
// (`Reset`, the reset button; `Power`, off and on).
static bool AddWord(const std::string &word, Headless_InputStep &step) {
    if (word == "Reset") {
        step.command |= MOVIE_SOFT_RESET;
        return true;
    }
    if (word == "Power") {
        step.command |= MOVIE_POWER;
        return true;
    }
    bool second = word.rfind("2:", 0) == 0;
    int bit = ButtonBit(second ? word.substr(2) : word);
    if (bit < 0) return false;
    (second ? step.buttons2 : step.buttons) |= 1u << bit;
    return true;
}

bool Headless_ParseInput(const std::string &text, std::vector<Headless_InputStep> &steps,
                         std::string &error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        // Digits only, and within the 32-bit frame count (a larger number must not wrap).
        char *end = nullptr;
        errno = 0;
        unsigned long long frame = std::strtoull(word.c_str(), &end, 10);
        bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || *end != '\0' || errno == ERANGE || frame > UINT32_MAX) {
            error = "line " + std::to_string(number) + ": bad frame number '" + word + "'";
            return false;
        }
        Headless_InputStep step{static_cast<uint32_t>(frame), 0};
        while (words >> word) {
            if (!AddWord(word, step)) {
                error = "line " + std::to_string(number) + ": unknown button '" + word + "'";
                return false;
            }
        }
        steps.push_back(step);
    }
    return true;
}

MovieFrame Headless_FrameInput(uint32_t frame) {
    if (frame < Headless.play.size()) return Headless.play[frame];
    std::vector<Headless_InputStep> &steps = Headless.input;
    if (!Headless.input_sorted) {
        // Later lines of the same frame win, as they always have: a stable sort keeps them
        // in their order.
        std::stable_sort(steps.begin(), steps.end(),
                         [](const Headless_InputStep &a, const Headless_InputStep &b) {
                             return a.frame < b.frame;
                         });
        Headless.input_sorted = true;
    }
    // Each step is passed once: a frame costs the same whatever the script's length.
    uint8_t command = 0;
    while (Headless.input_next < steps.size() && steps[Headless.input_next].frame <= frame) {
        const Headless_InputStep &step = steps[Headless.input_next++];
        Headless.held = step;
        if (step.frame == frame) command |= step.command;
    }
    MovieFrame f;
    f.command = command;
    f.pad1 = static_cast<uint8_t>(Headless.held.buttons);
    f.pad2 = static_cast<uint8_t>(Headless.held.buttons2);
    return f;
}

}  // namespace ombrix
