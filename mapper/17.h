// Board 17: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint32_t Map17_IRQ_Cnt, Map17_IRQ_Latch;
extern uint8_t Map17_IRQ_Enable;

void Map17_Init();

}  // namespace ombrix
