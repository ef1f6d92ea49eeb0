// Board 48: its counter and mirroring lock, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map48_IRQ_Enable, Map48_IRQ_Cnt;
extern uint8_t Map48_Regs;  // 1 once $E000 has set the mirroring

void Map48_Init();

}  // namespace ombrix
