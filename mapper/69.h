// Board 69: its command register and timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map69_State {
    uint32_t IRQ_Cnt;    // the down-counting timer, written a byte at a time by commands 14, 15
    uint8_t IRQ_Enable;  // command 13's whole value; not 0 while the timer runs
    uint8_t Regs;        // the command number (0-15) that $A000 serves
    uint8_t Pad[2];      // unused: no hidden padding
};
extern Map69_State Map69;
inline uint32_t &Map69_IRQ_Cnt = Map69.IRQ_Cnt;
inline uint8_t &Map69_IRQ_Enable = Map69.IRQ_Enable;
inline uint8_t &Map69_Regs = Map69.Regs;

void Map69_Init();

}  // namespace ombrix
