// Board 222: two 8 KB program registers and eight 1 KB pattern registers on A0-A1 pairs.
#include "mapper/board.h"

namespace ombrix {

// Every page is reduced by itself, which the page functions do.
static void Map222_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF003) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xB000: Mapper_Chr(0, 1, byData); break;
        case 0xB002: Mapper_Chr(1, 1, byData); break;
        case 0xC000: Mapper_Chr(2, 1, byData); break;
        case 0xC002: Mapper_Chr(3, 1, byData); break;
        case 0xD000: Mapper_Chr(4, 1, byData); break;
        case 0xD002: Mapper_Chr(5, 1, byData); break;
        case 0xE000: Mapper_Chr(6, 1, byData); break;
        case 0xE002: Mapper_Chr(7, 1, byData); break;
        default: break;
    }
}

void Map222_Init() {
    Board_Install(Map222_Init);
    MapperWrite = Map222_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
