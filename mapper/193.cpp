// Board 193: pattern and 32 KB program registers at $6000-$6003.
#include "mapper/board.h"

namespace ombrix {

// Every page is reduced by itself, which the page functions do.
static void Map193_Sram(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x6000: Board_Chr(0, 4, byData & 0xFCu); break;
        case 0x6001: Board_Chr(4, 2, byData); break;
        case 0x6002: Board_Chr(6, 2, byData); break;
        case 0x6003: Board_Prg32K(4u * byData); break;
        default: break;
    }
}

void Map193_Init() {
    Board_Install(Map193_Init);
    MapperSram = Map193_Sram;
    Board_PrgLast32K();
    Board_ChrPowerOn();
}

}  // namespace ombrix
