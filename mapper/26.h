// Board 26 (Konami VRC6): the counter state, whose latch its init leaves alone.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map26_IRQ_Enable;
extern uint8_t Map26_IRQ_Cnt;
extern uint8_t Map26_IRQ_Latch;

}  // namespace ombrix
