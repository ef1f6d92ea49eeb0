// Board 33: its pattern records and counter registers, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map33_Regs[8];  // the pattern page written for each slot
extern uint8_t Map33_IRQ_Enable, Map33_IRQ_Cnt;

void Map33_Init();

}  // namespace ombrix
