// Board 32: its state and routines.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map32_Saved;  // last $9000 value; bit 1 sends $8000-register pages to $C000

void Map32_Init();
void Map32_Write(uint16_t wAddr, uint8_t byData);

}  // namespace ombrix
