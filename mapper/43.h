// Board 43: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint32_t Map43_IRQ_Cnt;
extern uint8_t Map43_IRQ_Enable;

void Map43_Init();

}  // namespace ombrix
