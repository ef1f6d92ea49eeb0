// Board 33: its pattern records and counter registers, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map33_State {
    uint8_t Regs[8];     // the pattern page written for each slot
    uint8_t IRQ_Enable;  // last $C001/$C002/$E001/$E002 value, 0xFF when it matched the count
    uint8_t IRQ_Cnt;     // last $C000 value
};
extern Map33_State Map33;

inline uint8_t (&Map33_Regs)[8] = Map33.Regs;
inline uint8_t &Map33_IRQ_Enable = Map33.IRQ_Enable;
inline uint8_t &Map33_IRQ_Cnt = Map33.IRQ_Cnt;

void Map33_Init();

}  // namespace ombrix
