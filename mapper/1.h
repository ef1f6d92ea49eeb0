// Board 1, the serial-register board: its state and routines.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map1_Regs[4];           // control, pattern bank 0, pattern bank 1, program bank
extern uint32_t Map1_Cnt;              // bits shifted into the latch so far
extern uint8_t Map1_Latch;             // bits collected so far, first write in bit 0
extern uint16_t Map1_Last_Write_Addr;  // only bits 13-14 matter; survives a reset
extern uint32_t Map1_Size;             // 0 ordinary, 1 for 512 KB, 2 for 1024 KB of program
extern uint32_t Map1_256K_base;        // 256 KB block of program ROM the windows use
extern uint32_t Map1_swap;             // 1024 KB variant: first of two block writes seen
extern uint32_t Map1_bank1, Map1_bank2, Map1_bank3, Map1_bank4;
extern uint32_t Map1_HI1, Map1_HI2;  // pages of the fixed last 16 KB

void Map1_Init();
void Map1_Write(uint16_t wAddr, uint8_t byData);
void Map1_set_ROM_banks();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map1_ClearCarriedState();

}  // namespace ombrix
