// Board 65: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map65_State {
    uint32_t IRQ_Cnt;    // the down-counting timer; $FFFF once run out, until reloaded
    uint32_t IRQ_Latch;  // the start value: high byte from $9005, low byte from $9006
    uint8_t IRQ_Enable;  // $80 while the timer runs
    uint8_t Pad[3];      // unused: no hidden padding
};
extern Map65_State Map65;
inline uint32_t &Map65_IRQ_Cnt = Map65.IRQ_Cnt;
inline uint32_t &Map65_IRQ_Latch = Map65.IRQ_Latch;
inline uint8_t &Map65_IRQ_Enable = Map65.IRQ_Enable;

void Map65_Init();

}  // namespace ombrix
