// Board 9: an 8 KB program bank at $8000 and the pattern latches flipped by tiles $FD/$FE.
#include "mapper/latch.h"

namespace ombrix {

static uint8_t latch1[3];  // pattern slots 0-3
static uint8_t latch2[3];  // pattern slots 4-7

static void Map9_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0xA000: ROMBANK0 = PrgPage8K(Mapper_Mod8(byData, P8())); break;
        case 0xB000: Latch_WriteBank(latch1, 0, LATCH_FD, 0, byData); break;
        case 0xC000: Latch_WriteBank(latch1, 1, LATCH_FE, 0, byData); break;
        case 0xD000: Latch_WriteBank(latch2, 0, LATCH_FD, 4, byData); break;
        case 0xE000: Latch_WriteBank(latch2, 1, LATCH_FE, 4, byData); break;
        case 0xF000: Ombrix_Mirroring((byData & 1) ^ 1); break;
        default: break;
    }
}

static void Map9_PPU(uint16_t wAddr) { Latch_Fetch(wAddr, latch1, latch2); }

// Needs a loaded image; page 0 over the last 24 KB, pattern pages 0-7, both latches at $FE.
void Map9_Init() {
    Board_Install(Map9_Init);
    MapperWrite = Map9_Write;
    MapperPPU = Map9_PPU;
    Mapper_WatchFetches(Map9_PPU, LatchTiles.tiles);
    Latch_PowerOn(latch1);
    Latch_PowerOn(latch2);
    BOARD_STATE(latch1);
    BOARD_STATE(latch2);
    // Three fixed windows: the last 24 KB of the image.
    ROMBANK0 = PrgPage8K(0);
    ROMBANK1 = PrgLastPage8K(2);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
