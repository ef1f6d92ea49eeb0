// Board 189: the bank select its init leaves alone.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map189_Regs;

}  // namespace ombrix
