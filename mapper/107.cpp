// Board 107: one latch with a 32 KB program bank (bits 1-2) and an 8 KB pattern bank (0-2).
#include "mapper/board.h"

namespace ombrix {

// Without pattern ROM the write has no pattern half at all (not even a cache refresh).
static void Map107_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * ((byData >> 1) & 3));
    if (C8() != 0) Board_Chr(0, 8, 8u * (byData & 7));
}

void Map107_Init() {
    Board_Install(Map107_Init);
    MapperWrite = Map107_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
