// Board 45: the outer registers and their write index, which a restored save state sets.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map45_Regs[7];  // 0-3 outer registers, 5 next outer index, 6 bank select

}  // namespace ombrix
