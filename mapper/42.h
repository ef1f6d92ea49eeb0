// Board 42: its counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map42_IRQ_Enable, Map42_IRQ_Cnt;

void Map42_Init();

}  // namespace ombrix
