// Board 160: its counter and pattern refresh type, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map160_State {
    uint8_t IRQ_Enable;    // not 0 while the counter runs (set from the latch by $C000)
    uint8_t IRQ_Cnt;       // lines counted, up to $FF where it asks
    uint8_t IRQ_Latch;     // the start value ($C001)
    uint8_t Refresh_Type;  // 0-6: which pattern pages the fixed lines bring
};
extern Map160_State Map160;
inline uint8_t &Map160_IRQ_Enable = Map160.IRQ_Enable;
inline uint8_t &Map160_IRQ_Cnt = Map160.IRQ_Cnt;
inline uint8_t &Map160_IRQ_Latch = Map160.IRQ_Latch;
inline uint8_t &Map160_Refresh_Type = Map160.Refresh_Type;

void Map160_Init();

}  // namespace ombrix
