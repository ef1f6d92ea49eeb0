// Board 240: a latch anywhere in $4020-$5FFF for the 32 KB program bank and the 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

static void Map240_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x4020 || wAddr > 0x5FFF) return;
    Board_Prg32K(4u * ((byData >> 4) & 0xF));
    Board_Chr(0, 8, 8u * (byData & 0xF));
}

// Needs a loaded image; the first and last 16 KB, pattern pages 0-7.
void Map240_Init() {
    Board_Install(Map240_Init);
    MapperApu = Map240_Apu;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
