// Board 252: its pattern registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map252_Reg[9];  // 0-7 the pattern page of each slot
extern uint8_t Map252_IRQ_Enable, Map252_IRQ_Counter, Map252_IRQ_Latch, Map252_IRQ_Occur;

void Map252_Init();

}  // namespace ombrix
