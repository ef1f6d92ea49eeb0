// Board 40: its line timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map40_IRQ_Enable;
extern uint32_t Map40_Line_To_IRQ;

void Map40_Init();

}  // namespace ombrix
