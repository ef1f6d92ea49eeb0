// Board 19: its pattern RAM, registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map19_Chr_Ram[0x2000];  // 8 KB of pattern RAM on the board, 1 KB per slot
extern uint8_t Map19_Regs[2];          // [0] 1: pattern ROM for every value
extern uint32_t Map19_IRQ_Cnt;         // 15 bits count
extern uint8_t Map19_IRQ_Enable;

void Map19_Init();

}  // namespace ombrix
