// Board 60: a 16 KB bank, its 32 KB neighbourhood and an 8 KB pattern bank from the address.
#include "mapper/board.h"

namespace ombrix {

static void Map60_Write(uint16_t wAddr, uint8_t byData) {
    uint32_t p = 2u * ((wAddr >> 4) & 7);
    if (wAddr & 0x80) {
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(p);
    }
    Board_Chr(0, 8, 8u * (wAddr & 7));
    Ombrix_Mirroring(byData & 8 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map60_Init() {
    Board_Install(Map60_Init);
    MapperWrite = Map60_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
