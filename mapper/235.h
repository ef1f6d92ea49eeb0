// Board 235's open-bus memory, which the windows of an empty ROM chip show.
#pragma once
#include <cstdint>

namespace ombrix {

// The first 8 KB are $FF after the init.
extern uint8_t DRAM[0xA000];

void Map235_Init();

}  // namespace ombrix
