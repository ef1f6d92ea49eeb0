// Board 69: its command register and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint32_t Map69_IRQ_Cnt;
extern uint8_t Map69_IRQ_Enable;
extern uint8_t Map69_Regs;  // the command number (0-15) that $A000 serves

void Map69_Init();

}  // namespace ombrix
