// Board 66: one latch with a 32 KB program bank (bits 4-7) and an 8 KB pattern bank (0-3).
#include "mapper/board.h"

namespace ombrix {

// ((2b mod P16) x 2) & $FE is the wrap of 4b, at most 60, which no 8-bit cut can touch;
// the 8-bit pattern page is at most 120. Also installed for $6000-$7FFF: the board decodes
// writes there as well.
static void Map66_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * ((byData >> 4) & 0x0F));
    Board_Chr(0, 8, 8u * (byData & 0x0F));
}

void Map66_Init() {
    Board_Install(Map66_Init);
    MapperWrite = Map66_Write;
    MapperSram = Map66_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
    // IRQ idle level 0; the loop's processor init puts it back to 1 before the game runs.
    K6502_Set_Int_Wiring(1, 0);
}

}  // namespace ombrix
