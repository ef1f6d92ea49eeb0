// Board 26 (Konami VRC6): the counter state, whose latch its init leaves alone.
#pragma once
#include <cstdint>
#include "mapper/vrc.h"

namespace ombrix {

struct Map26_State {
    Vrc_Counter Irq;  // the one-shot scanline counter; its latch kept through a reset
};
extern Map26_State Map26;

inline uint8_t &Map26_IRQ_Enable = Map26.Irq.Enable;
inline uint8_t &Map26_IRQ_Cnt = Map26.Irq.Cnt;
inline uint8_t &Map26_IRQ_Latch = Map26.Irq.Latch;

}  // namespace ombrix
