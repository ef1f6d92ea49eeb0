// Board 78: one latch with the 16 KB bank at $8000, an 8 KB pattern bank and the screen.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 256: the wrap alone reduces them. Writes to $FE00-$FFFF switch
// the banks but leave the mirroring alone.
static void Map78_Write(uint16_t wAddr, uint8_t byData) {
    Board_Prg8000(2u * (byData & 0x0F));
    Board_Chr(0, 8, 8u * ((byData >> 4) & 0x0F));
    if ((wAddr & 0xFE00) != 0xFE00)
        Ombrix_Mirroring(byData & 8 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A);
}

void Map78_Init() {
    Board_Install(Map78_Init);
    MapperWrite = Map78_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
