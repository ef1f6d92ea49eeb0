// Board 24 (Konami VRC6): the counter state its init leaves alone.
#pragma once
#include <cstdint>
#include "mapper/vrc.h"

namespace ombrix {

struct Map24_State {
    Vrc_Counter Irq;  // the free-running scanline counter; kept through a reset
};
extern Map24_State Map24;

inline uint8_t &Map24_IRQ_State = Map24.Irq.Enable;
inline uint8_t &Map24_IRQ_Count = Map24.Irq.Cnt;
inline uint8_t &Map24_IRQ_Latch = Map24.Irq.Latch;

}  // namespace ombrix
