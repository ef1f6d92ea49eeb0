// Board 89: a latch at $C000-$C0FF with the 16 KB bank at $8000, pattern bank and screen.
#include "mapper/board.h"

namespace ombrix {

// Bit 7 is the high bit of the pattern bank, bits 4-6 the program bank, bit 3 the screen.
static void Map89_Write(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xFF00) != 0xC000) return;
    Board_Prg8000(2u * ((byData >> 4) & 7));
    Board_Chr(0, 8, 8u * (((byData >> 4) & 8) | (byData & 7)));
    Ombrix_Mirroring(byData & 8 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A);
}

void Map89_Init() {
    Board_Install(Map89_Init);
    MapperWrite = Map89_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
