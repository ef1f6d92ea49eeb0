// Board 151: three 8 KB program registers and two 4 KB pattern registers.
#include "mapper/board.h"

namespace ombrix {

// Every page is reduced by itself, which the page functions do.
static void Map151_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xC000: Board_Prg8K(2, byData); break;
        case 0xE000: Board_Chr(0, 4, 4u * byData); break;
        case 0xF000: Board_Chr(4, 4, 4u * byData); break;
        default: break;
    }
}

void Map151_Init() {
    Board_Install(Map151_Init);
    MapperWrite = Map151_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
