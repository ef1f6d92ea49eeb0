// Board 62: 8 KB program pages at $8000/$A000 and a 1 KB-aligned pattern run, by address page.
#include "mapper/board.h"

namespace ombrix {

static void Map62_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xFF00) {
        case 0x8500: Board_Prg8K(0, byData); break;
        case 0x8700: Board_Prg8K(1, byData); break;
        case 0x8100: Board_Prg8000(byData); break;
        default: Board_Chr(0, 8, byData); break;
    }
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map62_Init() {
    Board_Install(Map62_Init);
    MapperWrite = Map62_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
