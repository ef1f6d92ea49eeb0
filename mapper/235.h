// Board 235's open-bus memory, which the windows of an empty ROM chip show.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map235_State {
    uint8_t DRAM[0xA000];  // open-bus memory; the first 8 KB are $FF after the init
};
extern Map235_State Map235;
inline auto &DRAM = Map235.DRAM;

void Map235_Init();

}  // namespace ombrix
