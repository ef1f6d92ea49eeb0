// Board 32: 8 KB program registers, one of them movable to $C000, and eight 1 KB pattern pages.
#include "mapper/32.h"
#include "mapper/board.h"

namespace ombrix {

uint8_t Map32_Saved;

// Every page is an 8-bit v: below 256, so the wrap alone reduces it.
static void Map32_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x8000:
            // The layout bit only steers later writes: pages already set stay where they are.
            Board_Prg8K((Map32_Saved & 0x02) ? 2 : 0, byData);
            break;
        case 0x9000:
            Map32_Saved = byData;
            Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
            break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xB000: Mapper_Chr(wAddr & 7, 1, byData); break;
        default: break;
    }
}

void Map32_Init() {
    Board_Install(Map32_Init);
    MapperWrite = Map32_Write;
    Map32_Saved = 0;
    BOARD_STATE(Map32_Saved);
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
