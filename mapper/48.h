// Board 48: its counter and mirroring lock, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map48_State {
    uint8_t IRQ_Enable;  // 1 while the counter runs
    uint8_t IRQ_Cnt;     // counted lines, up to $FF where it asks
    uint8_t Regs;        // 1 once $E000 has set the mirroring
};
extern Map48_State Map48;
inline uint8_t &Map48_IRQ_Enable = Map48.IRQ_Enable;
inline uint8_t &Map48_IRQ_Cnt = Map48.IRQ_Cnt;
inline uint8_t &Map48_Regs = Map48.Regs;

void Map48_Init();

}  // namespace ombrix
