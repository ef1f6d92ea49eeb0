// Board 200: one 16 KB bank shown twice and its matching 8 KB pattern bank, from the address.
#include "mapper/board.h"

namespace ombrix {

static void Map200_Write(uint16_t wAddr, uint8_t) {
    Board_Prg8000(2u * (wAddr & 7));
    Board_PrgC000(2u * (wAddr & 7));
    Board_Chr(0, 8, 8u * (wAddr & 7));
    Ombrix_Mirroring(wAddr & 1 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
}

// Needs a loaded image; the first 16 KB at both halves, pattern pages 0-7.
void Map200_Init() {
    Board_Install(Map200_Init);
    MapperWrite = Map200_Write;
    Board_Prg8000(0);
    Board_PrgC000(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
