// Board 95: its state.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map95_Regs;                 // last select value: register number, layout bits
extern uint32_t Map95_Prg0, Map95_Prg1;    // 8 KB program pages of registers 6 and 7
extern uint32_t Map95_Chr01, Map95_Chr23;  // first 1 KB page of the two 2 KB pattern banks
extern uint32_t Map95_Chr4, Map95_Chr5, Map95_Chr6, Map95_Chr7;  // 1 KB pages of registers 2-5

void Map95_Init();

}  // namespace ombrix
