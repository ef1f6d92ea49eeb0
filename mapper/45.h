// Board 45: its state; a test restores the outer registers' write index as a save state would.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map45_State {
    uint32_t Prg0, Prg1, Prg2, Prg3;  // program register of each window (6 bits once written)
    uint32_t Chr0, Chr1, Chr2, Chr3;  // the game's pattern register of each slot
    uint32_t Chr4, Chr5, Chr6, Chr7;
    uint32_t P[4];       // effective program page of each window
    uint32_t C[8];       // effective pattern page of each register
    uint8_t Regs[7];     // 0-3 outer registers, 5 next outer index, 6 bank select
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
    uint8_t Pad[2];      // unused: no hidden padding
};
extern Map45_State Map45;
inline auto &Map45_Regs = Map45.Regs;
inline uint32_t &Map45_Prg0 = Map45.Prg0;
inline uint32_t &Map45_Prg1 = Map45.Prg1;
inline uint32_t &Map45_Prg2 = Map45.Prg2;
inline uint32_t &Map45_Prg3 = Map45.Prg3;
inline uint32_t &Map45_Chr0 = Map45.Chr0;
inline uint32_t &Map45_Chr1 = Map45.Chr1;
inline uint32_t &Map45_Chr2 = Map45.Chr2;
inline uint32_t &Map45_Chr3 = Map45.Chr3;
inline uint32_t &Map45_Chr4 = Map45.Chr4;
inline uint32_t &Map45_Chr5 = Map45.Chr5;
inline uint32_t &Map45_Chr6 = Map45.Chr6;
inline uint32_t &Map45_Chr7 = Map45.Chr7;
inline auto &Map45_P = Map45.P;
inline auto &Map45_C = Map45.C;
inline uint8_t &Map45_IRQ_Enable = Map45.IRQ_Enable;
inline uint8_t &Map45_IRQ_Cnt = Map45.IRQ_Cnt;
inline uint8_t &Map45_IRQ_Latch = Map45.IRQ_Latch;

}  // namespace ombrix
