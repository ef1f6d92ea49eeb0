// Board 18: its registers and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map18_Regs[11];  // 0-2 program pages at $8000/$A000/$C000, 3-10 slots 0-7
extern uint16_t Map18_IRQ_Cnt, Map18_IRQ_Latch;
extern uint8_t Map18_IRQ_Enable;

void Map18_Init();

}  // namespace ombrix
