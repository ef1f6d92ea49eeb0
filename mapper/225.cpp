// Board 225: a 32 KB or 16 KB program bank, an 8 KB pattern bank and mirroring, all from the
// write's address.
#include "mapper/board.h"

namespace ombrix {

static void Map225_Write(uint16_t wAddr, uint8_t) {
    uint32_t b = (wAddr >> 7) & 0x1F;
    if (wAddr & 0x1000) {
        uint32_t p = wAddr & 0x40 ? 4u * b + 2u : 4u * b;
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(4u * b);
    }
    Board_Chr(0, 8, 8u * (wAddr & 0x3F));
    Ombrix_Mirroring(wAddr & 0x2000 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map225_Init() {
    Board_Install(Map225_Init);
    MapperWrite = Map225_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
