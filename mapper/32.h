// Board 32: its state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map32_Saved;  // last $9000 value; bit 1 sends $8000-register pages to $C000

void Map32_Init();

}  // namespace ombrix
