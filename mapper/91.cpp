// Board 91: 2 KB pattern banks at $6000-$6003 and 8 KB program banks at $7000-$7001.
#include "mapper/board.h"

namespace ombrix {

// Every page wraps into the image on its own.
static void Map91_Sram(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF00F) {
        case 0x6000: Board_Chr(0, 2, 2u * byData); break;
        case 0x6001: Board_Chr(2, 2, 2u * byData); break;
        case 0x6002: Board_Chr(4, 2, 2u * byData); break;
        case 0x6003: Board_Chr(6, 2, 2u * byData); break;
        case 0x7000: Board_Prg8K(0, byData); break;
        case 0x7001: Board_Prg8K(1, byData); break;
        default: break;
    }
}

void Map91_Init() {
    Board_Install(Map91_Init);
    MapperSram = Map91_Sram;
    // The last 16 KB shows at both halves until the game picks its own $8000 and $A000.
    Board_PrgLast8K(0, 1);
    Board_PrgLast8K(1, 0);
    Board_PrgLast8K(2, 1);
    Board_PrgLast8K(3, 0);
    Board_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
