// Board 58: program and pattern banks and the 16/32 KB choice all from the write's address.
#include "mapper/board.h"

namespace ombrix {

static void Map58_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr & 0x40) {
        Board_Prg8000(2u * (wAddr & 7));
        Board_PrgC000(2u * (wAddr & 7));
    } else {
        Board_Prg32K(2u * (wAddr & 6));
    }
    if (C8() != 0) Board_Chr(0, 8, wAddr & 0x38);
    Ombrix_Mirroring(byData & 2 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
}

// Needs a loaded image; the first 16 KB at both halves, pattern pages 0-7.
void Map58_Init() {
    Board_Install(Map58_Init);
    MapperWrite = Map58_Write;
    Board_Prg8000(0);
    Board_PrgC000(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
