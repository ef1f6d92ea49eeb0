// Controller scripts: "FRAME BUTTON..." per line, '#' starts a comment.
#include <cstdlib>
#include <sstream>
#include "headless/host.h"

namespace ombrix {

static int ButtonBit(const std::string &name) {
    static const char *const kNames[8] = {"A", "B", "Select", "Start", "Up", "Down", "Left", "Right"};
    for (int bit = 0; bit < 8; ++bit)
        if (name == kNames[bit]) return bit;
    return -1;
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
        char *end = nullptr;
        unsigned long frame = std::strtoul(word.c_str(), &end, 10);
        if (*end != '\0' || word[0] == '-') {
            error = "line " + std::to_string(number) + ": bad frame number '" + word + "'";
            return false;
        }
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
