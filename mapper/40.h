// Board 40: its line timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map40_State {
    uint32_t Line_To_IRQ;  // lines left until the request; runs on (and wraps) past 0
    uint8_t IRQ_Enable;    // 1 while armed
    uint8_t Pad[3];        // unused: no hidden padding
};
extern Map40_State Map40;
inline uint32_t &Map40_Line_To_IRQ = Map40.Line_To_IRQ;
inline uint8_t &Map40_IRQ_Enable = Map40.IRQ_Enable;

void Map40_Init();

}  // namespace ombrix
