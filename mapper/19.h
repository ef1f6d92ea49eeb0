// Board 19: its pattern RAM, registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map19_State {
    uint32_t IRQ_Cnt;         // the 15-bit up-counting timer, readable at $5000/$5800
    uint8_t Chr_Ram[0x2000];  // 8 KB of pattern RAM on the board, 1 KB per slot
    uint8_t Regs[2];          // [0] 1: pattern ROM for every value ($E800 bit 6); [1] unused
    uint8_t IRQ_Enable;       // $80 while the timer runs
    uint8_t Pad[1];           // unused: no hidden padding
};
extern Map19_State Map19;
inline uint32_t &Map19_IRQ_Cnt = Map19.IRQ_Cnt;
inline auto &Map19_Chr_Ram = Map19.Chr_Ram;
inline auto &Map19_Regs = Map19.Regs;
inline uint8_t &Map19_IRQ_Enable = Map19.IRQ_Enable;

void Map19_Init();

}  // namespace ombrix
