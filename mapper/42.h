// Board 42: its counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map42_State {
    uint8_t IRQ_Enable;  // 1 while the counter runs
    uint8_t IRQ_Cnt;     // lines counted, up to $D7 where it asks
};
extern Map42_State Map42;
inline uint8_t &Map42_IRQ_Enable = Map42.IRQ_Enable;
inline uint8_t &Map42_IRQ_Cnt = Map42.IRQ_Cnt;

void Map42_Init();

}  // namespace ombrix
