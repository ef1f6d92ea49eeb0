// Board 6: its pattern RAM and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map6_State {
    uint32_t IRQ_Cnt;         // the up-counting timer, 0-$FFFF; asks on passing $FFFE
    uint8_t Chr_Ram[0x8000];  // four 8 KB pattern banks on the board
    uint8_t IRQ_Enable;       // 1 while the timer runs
    uint8_t Pad[3];           // unused: no hidden padding
};
extern Map6_State Map6;
inline uint32_t &Map6_IRQ_Cnt = Map6.IRQ_Cnt;
inline auto &Map6_Chr_Ram = Map6.Chr_Ram;
inline uint8_t &Map6_IRQ_Enable = Map6.IRQ_Enable;

void Map6_Init();

}  // namespace ombrix
