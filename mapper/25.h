// Board 25 (Konami VRC): the state its init leaves alone, and its pattern-slot step.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map25_VBank[16];
extern uint8_t Map25_Bank_Selector;  // 0, or 2: $8000 writes go to $C000
extern uint8_t Map25_IRQ_State;
extern uint8_t Map25_IRQ_Count;
extern uint8_t Map25_IRQ_Latch;

// Slot 0-7 on pattern page (high half x 16 + low half) mod C1; the cache refreshed.
void Map25_Sync_Vrom(int slot);

}  // namespace ombrix
