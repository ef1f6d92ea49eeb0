// Board 230's content switch, which tests set to the value it has at program start.
#pragma once
#include <cstdint>

namespace ombrix {

// 1: the single game runs, 0: the multicart part; every init flips it.
extern uint8_t Map230_RomSw;

void Map230_Init();

}  // namespace ombrix
