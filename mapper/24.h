// Board 24 (Konami VRC6): the counter state its init leaves alone.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map24_IRQ_State;
extern uint8_t Map24_IRQ_Count;
extern uint8_t Map24_IRQ_Latch;

}  // namespace ombrix
