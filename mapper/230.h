// Board 230's content switch, which tests set to the value it has at program start.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map230_State {
    uint8_t RomSw;  // 1: the single game runs, 0: the multicart part; every init flips it
};
extern Map230_State Map230;
inline uint8_t &Map230_RomSw = Map230.RomSw;

void Map230_Init();

}  // namespace ombrix
