// Board 67: its counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map67_IRQ_Enable, Map67_IRQ_Cnt, Map67_IRQ_Latch;

void Map67_Init();

}  // namespace ombrix
