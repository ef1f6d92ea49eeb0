// A sweep of every value at the given addresses of a board, checking after each write that
// every bank pointer lies inside the images, the console's memories or a registered board
// memory, and touching the ends of every bank so that a sanitizer build sees any overrun.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix::test {

struct SweepImage {
    uint8_t prg16, chr8;
};

// Odd sizes and an image without pattern ROM: where a reduction is missing, they show it.
extern const std::vector<SweepImage> kSweepImages;

// Loads board `board` on each image and writes every value 0-255 at each address; an address
// with a select port (select != 0) is written after each select value 0-15 at `select`. After
// each write the renderer hooks and the line hook run once. `setup` is written after each load.
// Returns the first fault found, or an empty string.
struct SweepWrite {
    uint16_t addr;
    uint8_t value;
};
std::string SweepBoard(int board, const std::vector<uint16_t> &addresses, uint16_t select = 0,
                       const std::vector<uint16_t> &select_targets = {},
                       const std::vector<SweepWrite> &setup = {});

}  // namespace ombrix::test
