// Board 181: a latch at $4120 for the 32 KB program bank and the 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

static void Map181_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x4120) return;
    Board_Prg32K(4u * ((byData >> 3) & 1));
    Board_Chr(0, 8, 8u * (byData & 7));
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map181_Init() {
    Board_Install(Map181_Init);
    MapperApu = Map181_Apu;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
