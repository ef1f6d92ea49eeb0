// Board 82: its state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map82_Regs;  // pattern layout bit (bit 1 of the last $7EF6 value); survives a reset

void Map82_Init();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map82_ClearCarriedState();

}  // namespace ombrix
