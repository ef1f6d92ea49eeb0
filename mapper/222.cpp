// Board 222: two 8 KB program registers and eight 1 KB pattern registers on A0-A1 pairs.
#include "mapper/board.h"

namespace ombrix {

// Every page is reduced by itself, which the page functions do.
static void Map222_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF003) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xB000: Board_Chr(0, 1, byData); break;
        case 0xB002: Board_Chr(1, 1, byData); break;
        case 0xC000: Board_Chr(2, 1, byData); break;
        case 0xC002: Board_Chr(3, 1, byData); break;
        case 0xD000: Board_Chr(4, 1, byData); break;
        case 0xD002: Board_Chr(5, 1, byData); break;
        case 0xE000: Board_Chr(6, 1, byData); break;
        case 0xE002: Board_Chr(7, 1, byData); break;
        default: break;
    }
}

void Map222_Init() {
    Board_Install(Map222_Init);
    MapperWrite = Map222_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
