// Board 183: its pattern registers and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map183_Reg[8];  // the pattern page of each slot
extern int32_t Map183_IRQ_Counter;
extern uint8_t Map183_IRQ_Enable;

void Map183_Init();

}  // namespace ombrix
