// Board 252: its pattern registers and counter, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map252_State {
    uint8_t Reg[9];       // 0-7 the pattern page of each slot; 8 unused
    uint8_t IRQ_Enable;   // bit 1: the counter runs; bit 0: it runs again after a request
    uint8_t IRQ_Counter;  // lines counted, up to $FF where it asks
    uint8_t IRQ_Latch;    // the reload value, written four bits at a time
    uint8_t IRQ_Occur;    // $FF while a request stands unacknowledged
};
extern Map252_State Map252;
inline auto &Map252_Reg = Map252.Reg;
inline uint8_t &Map252_IRQ_Enable = Map252.IRQ_Enable;
inline uint8_t &Map252_IRQ_Counter = Map252.IRQ_Counter;
inline uint8_t &Map252_IRQ_Latch = Map252.IRQ_Latch;
inline uint8_t &Map252_IRQ_Occur = Map252.IRQ_Occur;

void Map252_Init();

}  // namespace ombrix
