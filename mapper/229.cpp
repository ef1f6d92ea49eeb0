// Board 229: address bits 0-4 pick a 16 KB game and its pattern bank; games 0 and 1 are the
// menu's 32 KB.
#include "mapper/board.h"

namespace ombrix {

static void Map229_Write(uint16_t wAddr, uint8_t) {
    if ((wAddr & 0x1E) == 0) {
        Board_Prg32K(0);
        Board_Chr(0, 8, 0);
    } else {
        Board_Prg8000(2u * (wAddr & 0x1F));
        Board_PrgC000(2u * (wAddr & 0x1F));
        Board_Chr(0, 8, 8u * (wAddr & 0xFF));
    }
    Ombrix_Mirroring(wAddr & 0x20 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map229_Init() {
    Board_Install(Map229_Init);
    MapperWrite = Map229_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
