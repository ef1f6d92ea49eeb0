// Board 18: its registers and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map18_State {
    uint16_t IRQ_Cnt;    // the down-counting timer, loaded from the latch by $F000
    uint16_t IRQ_Latch;  // the start value, written four bits at a time at $E000-$E003
    uint8_t Regs[11];    // 0-2 program pages at $8000/$A000/$C000, 3-10 slots 0-7
    uint8_t IRQ_Enable;  // 1 while the timer runs
};
extern Map18_State Map18;
inline uint16_t &Map18_IRQ_Cnt = Map18.IRQ_Cnt;
inline uint16_t &Map18_IRQ_Latch = Map18.IRQ_Latch;
inline auto &Map18_Regs = Map18.Regs;
inline uint8_t &Map18_IRQ_Enable = Map18.IRQ_Enable;

void Map18_Init();

}  // namespace ombrix
