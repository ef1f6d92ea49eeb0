// Board 1, the serial-register board: its state and routines.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map1_State {
    uint32_t Cnt;              // bits shifted into the latch so far (0-4)
    uint32_t Size;             // 0 ordinary, 1 for 512 KB, 2 for 1024 KB of program
    uint32_t Base256K;         // 256 KB block of program ROM the windows use
    uint32_t Swap;             // 1024 KB variant: first of two block writes seen
    uint32_t Bank1;            // 8 KB page for $8000 inside the block (low 5 bits count)
    uint32_t Bank2;            // the same for $A000
    uint32_t Bank3;            // the same for $C000
    uint32_t Bank4;            // the same for $E000
    uint32_t HI1, HI2;         // pages of the fixed last 16 KB, given by the image
    uint16_t Last_Write_Addr;  // address of the previous write; only bits 13-14 matter
    uint8_t Regs[4];           // control, pattern bank 0, pattern bank 1, program bank
    uint8_t Latch;             // bits collected so far, first write in bit 0
    uint8_t Pad;               // unused: no hidden padding
};
extern Map1_State Map1;

inline uint8_t (&Map1_Regs)[4] = Map1.Regs;
inline uint32_t &Map1_Cnt = Map1.Cnt;
inline uint8_t &Map1_Latch = Map1.Latch;
inline uint16_t &Map1_Last_Write_Addr = Map1.Last_Write_Addr;  // survives a reset
inline uint32_t &Map1_Size = Map1.Size;
inline uint32_t &Map1_256K_base = Map1.Base256K;
inline uint32_t &Map1_swap = Map1.Swap;
inline uint32_t &Map1_bank1 = Map1.Bank1;
inline uint32_t &Map1_bank2 = Map1.Bank2;
inline uint32_t &Map1_bank3 = Map1.Bank3;
inline uint32_t &Map1_bank4 = Map1.Bank4;
inline uint32_t &Map1_HI1 = Map1.HI1;
inline uint32_t &Map1_HI2 = Map1.HI2;

void Map1_Init();
void Map1_Write(uint16_t wAddr, uint8_t byData);
void Map1_set_ROM_banks();

// Puts back the program-start value of the state that an init leaves alone, so that a run
// can be made as if it were the first one since the program started.
void Map1_ClearCarriedState();

}  // namespace ombrix
