// Board 228: program bank and chip from the address, pattern bank from address and value.
#include "mapper/board.h"

namespace ombrix {

static void Map228_Write(uint16_t wAddr, uint8_t byData) {
    uint32_t b = (wAddr >> 7) & 0x0F;
    // Address bits 11-12 pick the ROM chip; chip 2 adds no bank bits.
    switch ((wAddr >> 11) & 3) {
        case 1: b |= 0x10; break;
        case 3: b |= 0x20; break;
        default: break;
    }
    if (wAddr & 0x20) {
        uint32_t u = 2u * b + ((wAddr >> 6) & 1u);
        Board_Prg8000(2u * u);
        Board_PrgC000(2u * u);
    } else {
        Board_Prg32K(4u * b);
    }
    Board_Chr(0, 8, 8u * (((wAddr & 0x0Fu) << 2) | (byData & 3u)));
    Ombrix_Mirroring(wAddr & 0x2000 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map228_Init() {
    Board_Install(Map228_Init);
    MapperWrite = Map228_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
