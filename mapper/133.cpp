// Board 133: a latch at $4120 for the 32 KB program bank and the 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

static void Map133_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x4120) return;
    Board_Prg32K(byData & 4);  // bit 2 is already the page number of the second 32 KB
    Board_Chr(0, 8, 8u * (byData & 3));
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map133_Init() {
    Board_Install(Map133_Init);
    MapperApu = Map133_Apu;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
