// Board 77: a 32 KB program bank and a 2 KB pattern ROM bank at $0000; the rest pattern RAM.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 32: the wrap alone reduces them.
static void Map77_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * (byData & 7));
    Board_Chr(0, 2, 2u * ((byData >> 4) & 0x0F));
}

void Map77_Init() {
    Board_Install(Map77_Init);
    MapperWrite = Map77_Write;
    Board_Prg32K(0);
    // Entries 2-7 are the board's pattern RAM, which the PPU must be able to write.
    Board_WritablePatternRom("Map77_Vrom");
}

}  // namespace ombrix
