// Board 16: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint32_t Map16_IRQ_Cnt, Map16_IRQ_Latch;
extern uint8_t Map16_IRQ_Enable;

void Map16_Init();

}  // namespace ombrix
