// Board 160: its counter and pattern refresh type, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map160_IRQ_Enable, Map160_IRQ_Cnt, Map160_IRQ_Latch;
extern uint8_t Map160_Refresh_Type;  // 0-6: which pattern pages the fixed lines bring

void Map160_Init();

}  // namespace ombrix
