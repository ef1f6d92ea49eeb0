// Board 82: the test seam for the state its init leaves alone.
#pragma once

namespace ombrix {

void Map82_Init();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map82_ClearCarriedState();

}  // namespace ombrix
