// Board 86: a latch at $6000 with a 32 KB program bank and an 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 64: the wrap alone reduces them.
static void Map86_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Board_Prg32K(4u * ((byData >> 4) & 3));
    Board_Chr(0, 8, 8u * (((byData >> 4) & 4) | (byData & 3)));
}

void Map86_Init() {
    Board_Install(Map86_Init);
    MapperSram = Map86_Sram;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
