// Board 43: its timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map43_State {
    uint32_t IRQ_Cnt;    // cycles counted towards the next request, 0-$FFF
    uint8_t IRQ_Enable;  // 1 while the timer runs (from reset)
    uint8_t Pad[3];      // unused: no hidden padding
};
extern Map43_State Map43;
inline uint32_t &Map43_IRQ_Cnt = Map43.IRQ_Cnt;
inline uint8_t &Map43_IRQ_Enable = Map43.IRQ_Enable;

void Map43_Init();

}  // namespace ombrix
