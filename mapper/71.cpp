// Board 71: the 16 KB bank at $8000 from $C000-$FFFF, one-screen mirroring from $9000.
#include "mapper/board.h"

namespace ombrix {

static void Map71_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x9000: Ombrix_Mirroring(byData & 0x10 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A); break;
        case 0xC000:
        case 0xD000:
        case 0xE000:
        case 0xF000:
            // Not held in 8 bits: the page is twice the value, up to 510.
            Board_Prg8000(2u * byData);
            break;
        default: break;
    }
}

void Map71_Init() {
    Board_Install(Map71_Init);
    MapperWrite = Map71_Write;
    Board_PrgFirstLast();
}

}  // namespace ombrix
