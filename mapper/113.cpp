// Board 113: one latch, reached at four port addresses and at $8008/$8009, for both banks.
#include "mapper/board.h"

namespace ombrix {

static void Map113_SetBanks(uint8_t byData) {
    // The small images with 128 KB of pattern ROM use bit 6 as the fourth pattern-bank bit.
    uint32_t k = (P8() < 9 && C8() == 16) ? ((byData >> 3) & 8) + (byData & 7) : byData & 7;
    Board_Chr(0, 8, Board_Mod8(8 * k, C1()));
    Board_Prg32K(Board_Mod8(4u * (byData >> 3), P8()));
}

static void Map113_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8008 || wAddr == 0x8009) Map113_SetBanks(byData);
}

static void Map113_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4100 || wAddr == 0x4111 || wAddr == 0x4120 || wAddr == 0x4900)
        Map113_SetBanks(byData);
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map113_Init() {
    Board_Install(Map113_Init);
    MapperWrite = Map113_Write;
    MapperApu = Map113_Apu;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
