// Board 189: its state; tests reach the bank select its init leaves alone.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map189_State {
    uint8_t Regs;        // bank select, kept across a reset of the board
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
};
extern Map189_State Map189;
inline uint8_t &Map189_Regs = Map189.Regs;
inline uint8_t &Map189_IRQ_Enable = Map189.IRQ_Enable;
inline uint8_t &Map189_IRQ_Cnt = Map189.IRQ_Cnt;
inline uint8_t &Map189_IRQ_Latch = Map189.IRQ_Latch;

}  // namespace ombrix
