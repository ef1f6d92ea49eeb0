// Controller scripts: "FRAME BUTTON..." per line, '#' starts a comment.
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

// Steps are appended, and those read before a bad line stay in the vector when this returns false.
bool Headless_ParseInput(const std::string &text, std::vector<Headless_InputStep> &steps,
                         std::string &error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        // Digits only, and within the 32-bit frame count (a larger number must not wrap).
        char *end = nullptr;
        errno = 0;
        unsigned long long frame = std::strtoull(word.c_str(), &end, 10);
        // strtoull would also take a sign, so "+5" would pass as 5 without this test.
        bool digits = word.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || *end != '\0' || errno == ERANGE || frame > UINT32_MAX) {
            error = "line " + std::to_string(number) + ": bad frame number '" + word + "'";
            return false;
        }
        // A line with no buttons releases them all; "10 A Right" gives frame 10 and buttons 0x81.
        Headless_InputStep step{static_cast<uint32_t>(frame), 0};
        while (words >> word) {
            int bit = ButtonBit(word);
            if (bit < 0) {
                error = "line " + std::to_string(number) + ": unknown button '" + word + "'";
                return false;
            }
            step.buttons |= 1u << bit;
        }
        steps.push_back(step);
    }
    return true;
}

}  // namespace ombrix
