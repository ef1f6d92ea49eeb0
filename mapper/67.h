// Board 67: its counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map67_State {
    uint8_t IRQ_Enable;  // $10 while the counter runs
    uint8_t IRQ_Cnt;     // counted lines, down; reloaded on arriving at $F6
    uint8_t IRQ_Latch;   // the reload value: the last $C800 write
};
extern Map67_State Map67;
inline uint8_t &Map67_IRQ_Enable = Map67.IRQ_Enable;
inline uint8_t &Map67_IRQ_Cnt = Map67.IRQ_Cnt;
inline uint8_t &Map67_IRQ_Latch = Map67.IRQ_Latch;

void Map67_Init();

}  // namespace ombrix
