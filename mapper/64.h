// Board 64: its state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map64_Cmd;  // register number selected by $8000 (bits 0-3)
extern uint8_t Map64_Prg;  // program layout bit (bit 6 of the $8000 value)
extern uint8_t Map64_Chr;  // pattern layout bit (bit 7 of the $8000 value)

void Map64_Init();

}  // namespace ombrix
