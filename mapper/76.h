// Board 76: its state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map76_Reg;  // register number selected by $8000; survives a reset

void Map76_Init();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map76_ClearCarriedState();

}  // namespace ombrix
