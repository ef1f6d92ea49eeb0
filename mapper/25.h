// Board 25 (Konami VRC): the state its init leaves alone, and its pattern-slot step.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map25_State {
    uint8_t VBank[16];      // 4-bit halves: slot s has j = 2s - (s AND 1), low at j, high at j + 2
    uint8_t Bank_Selector;  // 0, or 2: $8000 writes go to $C000
    uint8_t IRQ_State;      // bit 1 counts; $F003 moves bit 0 up into it
    uint8_t IRQ_Count;      // the up-count, requesting on wrapping to 0
    uint8_t IRQ_Latch;      // what the count reloads from
};
extern Map25_State Map25;

inline uint8_t (&Map25_VBank)[16] = Map25.VBank;
inline uint8_t &Map25_Bank_Selector = Map25.Bank_Selector;
inline uint8_t &Map25_IRQ_State = Map25.IRQ_State;
inline uint8_t &Map25_IRQ_Count = Map25.IRQ_Count;
inline uint8_t &Map25_IRQ_Latch = Map25.IRQ_Latch;

// Slot 0-7 on pattern page (high half x 16 + low half) mod C1; the cache refreshed.
void Map25_Sync_Vrom(int slot);

}  // namespace ombrix
