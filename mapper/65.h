// Board 65: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint32_t Map65_IRQ_Cnt, Map65_IRQ_Latch;
extern uint8_t Map65_IRQ_Enable;

void Map65_Init();

}  // namespace ombrix
