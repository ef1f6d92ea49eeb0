// Board 6: its pattern RAM and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map6_Chr_Ram[0x8000];  // four 8 KB pattern banks on the board
extern uint32_t Map6_IRQ_Cnt;
extern uint8_t Map6_IRQ_Enable;

void Map6_Init();

}  // namespace ombrix
