// Board 105: its serial registers, init sequence and frame timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map105_Reg[4];
extern uint8_t Map105_Bits, Map105_Write_Count, Map105_Init_State;
extern uint32_t Map105_IRQ_Counter;
extern uint8_t Map105_IRQ_Enable;

// Bits 25-28 of the counter, all set: the timer asks.
constexpr uint32_t MAP105_IRQ_MASK = 0x1E000000;
// What one enabled frame adds.
constexpr uint32_t MAP105_IRQ_STEP = 0x7455;

void Map105_Init();

}  // namespace ombrix
