// The interrupt-split fixtures: a program arms a counter in vertical blank and changes the
// backdrop in its interrupt handler, so the picture shows on which row each interrupt landed.
#pragma once
#include <ostream>
#include <utility>
#include <vector>

namespace ombrix::test {

struct Split {
    const char *fixture;
    int board;
    std::vector<std::pair<int, int>> bands;  // first row of each backdrop colour, and the colour
    int irqs_per_frame;
};

// Cases show by name in test listings.
void PrintTo(const Split &c, std::ostream *os);

// The colour bands (first row, colour) down the middle column of the last headless frame.
std::vector<std::pair<int, int>> Bands();

// Runs the fixture for six frames on its board and checks the bands and the interrupts per
// frame its handler counted (RAM $12), then resets the headless host.
void ExpectSplit(const Split &s);

}  // namespace ombrix::test
