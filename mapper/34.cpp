// Board 34: a 32 KB program latch at $8000-$FFFF or $7FFD, and two 4 KB pattern banks.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages are at most 252: the wrap alone reduces them.
static void Map34_SetProgram(uint8_t byData) { Board_Prg32K(4u * (byData & 0x3F)); }

static void Map34_Write(uint16_t, uint8_t byData) { Map34_SetProgram(byData); }

static void Map34_Sram(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x7FFD: Map34_SetProgram(byData); break;
        case 0x7FFE: Board_Chr(0, 4, 4u * (byData & 0x3F)); break;
        case 0x7FFF: Board_Chr(4, 4, 4u * (byData & 0x3F)); break;
        default: break;
    }
}

void Map34_Init() {
    Board_Install(Map34_Init);
    MapperWrite = Map34_Write;
    MapperSram = Map34_Sram;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
