// Board 87: a latch at $6000 choosing the 8 KB pattern bank from value bit 1.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is 0 or 8: the wrap alone reduces it.
static void Map87_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Board_Chr(0, 8, 8u * ((byData >> 1) & 1));
}

void Map87_Init() {
    Board_Install(Map87_Init);
    MapperSram = Map87_Sram;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
