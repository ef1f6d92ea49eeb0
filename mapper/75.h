// Board 75: its state.
#pragma once
#include <cstdint>

namespace ombrix {

// 4 KB pattern bank numbers for $0000 and $1000: bit 4 from $9000, bits 0-3 from $E000/$F000.
extern uint8_t Map75_Regs[2];

void Map75_Init();

}  // namespace ombrix
