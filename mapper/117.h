// Board 117: its line compare, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map117_IRQ_Line, Map117_IRQ_Enable1, Map117_IRQ_Enable2;

void Map117_Init();

}  // namespace ombrix
