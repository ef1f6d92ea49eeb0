// Board 16: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map16_State {
    uint32_t IRQ_Cnt;    // the down-counting timer, loaded from the latch by $x00A
    uint32_t IRQ_Latch;  // the start value, written a byte at a time at $x00B/$x00C
    uint8_t IRQ_Enable;  // 1 while the timer runs
    uint8_t Pad[3];      // unused: no hidden padding
};
extern Map16_State Map16;
inline uint32_t &Map16_IRQ_Cnt = Map16.IRQ_Cnt;
inline uint32_t &Map16_IRQ_Latch = Map16.IRQ_Latch;
inline uint8_t &Map16_IRQ_Enable = Map16.IRQ_Enable;

void Map16_Init();

}  // namespace ombrix
