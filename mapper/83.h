// Board 83: its registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map83_State {
    uint32_t Chr_Bank;    // outer pattern offset: outer-register bits 4-5 times 16
    uint32_t IRQ_Cnt;     // the down-counting timer, written a byte at a time at $8200/$8201
    uint8_t Regs[3];      // 0 outer, 1 mode, 2 scratch
    uint8_t IRQ_Enabled;  // the whole $8201 value; not 0 while the timer runs
};
extern Map83_State Map83;
inline uint32_t &Map83_Chr_Bank = Map83.Chr_Bank;
inline uint32_t &Map83_IRQ_Cnt = Map83.IRQ_Cnt;
inline auto &Map83_Regs = Map83.Regs;
inline uint8_t &Map83_IRQ_Enabled = Map83.IRQ_Enabled;

void Map83_Init();

}  // namespace ombrix
