// Board 88: its state.
#pragma once
#include <cstdint>

namespace ombrix {

void Map88_Init();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map88_ClearCarriedState();

}  // namespace ombrix
