// Board 105: its serial registers, init sequence and frame timer, for the tests.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map105_State {
    uint32_t IRQ_Counter;  // the frame timer; wraps after some 40 minutes of enabled play
    uint8_t Reg[4];        // the four 5-bit registers
    uint8_t Bits;          // the bits collected so far, lowest first
    uint8_t Write_Count;   // how many bits are collected (0-4)
    uint8_t Init_State;    // writes seen since reset, up to the 2 that change no bank
    uint8_t IRQ_Enable;    // 1 while the timer runs
};
extern Map105_State Map105;
inline uint32_t &Map105_IRQ_Counter = Map105.IRQ_Counter;
inline auto &Map105_Reg = Map105.Reg;
inline uint8_t &Map105_Bits = Map105.Bits;
inline uint8_t &Map105_Write_Count = Map105.Write_Count;
inline uint8_t &Map105_Init_State = Map105.Init_State;
inline uint8_t &Map105_IRQ_Enable = Map105.IRQ_Enable;

// Bits 25-28 of the counter, all set: the timer asks.
constexpr uint32_t MAP105_IRQ_MASK = 0x1E000000;
// What one enabled frame adds.
constexpr uint32_t MAP105_IRQ_STEP = 0x7455;

void Map105_Init();

}  // namespace ombrix
