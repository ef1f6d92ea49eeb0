// Board 83: its registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map83_Regs[3];  // 0 outer, 1 mode, 2 scratch
extern uint32_t Map83_Chr_Bank;
extern uint32_t Map83_IRQ_Cnt;
extern uint8_t Map83_IRQ_Enabled;

void Map83_Init();

}  // namespace ombrix
