// Board 85 (Konami VRC7): its state, with the board's pattern RAM that its slots show.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map85_State {
    uint8_t Chr_Ram[0x40000];  // 256 pages of 1 KB pattern RAM; never cleared by a reset
    uint8_t Regs;              // bit 0 of $F000: what the enable becomes on $F010
    uint8_t IRQ_Enable;        // the down-counter counts (0 or 1)
    uint8_t IRQ_Cnt;           // the down-count
    uint8_t IRQ_Latch;         // the complement of the last $E010 value: the reload
};
extern Map85_State Map85;

inline uint8_t (&Map85_Chr_Ram)[0x40000] = Map85.Chr_Ram;
inline uint8_t &Map85_Regs = Map85.Regs;
inline uint8_t &Map85_IRQ_Enable = Map85.IRQ_Enable;
inline uint8_t &Map85_IRQ_Cnt = Map85.IRQ_Cnt;
inline uint8_t &Map85_IRQ_Latch = Map85.IRQ_Latch;

}  // namespace ombrix
