// Board 201: address bit 3 enables the 32 KB and 8 KB pattern banks of address bits 0-1.
#include "mapper/board.h"

namespace ombrix {

static void Map201_Write(uint16_t wAddr, uint8_t) {
    // With bit 3 clear the board falls back to bank 0 of both.
    uint32_t bank = wAddr & 8 ? wAddr & 3u : 0u;
    Board_Prg32K(4u * bank);
    Board_Chr(0, 8, 8u * bank);
}

// Needs a loaded image; the first 16 KB at both halves, pattern pages 0-7.
void Map201_Init() {
    Board_Install(Map201_Init);
    MapperWrite = Map201_Write;
    Board_Prg8000(0);
    Board_PrgC000(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
