// Board 72: a latch whose bit 7 loads the 16 KB bank at $8000 and bit 6 the pattern bank.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 256: the wrap alone reduces them.
static void Map72_Write(uint16_t, uint8_t byData) {
    if (byData & 0x80)
        Board_Prg8000(2u * (byData & 0x0F));
    else if (byData & 0x40)
        Board_Chr(0, 8, 8u * (byData & 0x0F));
}

void Map72_Init() {
    Board_Install(Map72_Init);
    MapperWrite = Map72_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
