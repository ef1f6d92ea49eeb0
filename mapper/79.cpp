// Board 79: one port latch for the 32 KB program bank and the 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

// No address is decoded: every expansion-port write acts. The controller strobe at $4016 does
// not: a game strobes its pads every frame, and a bank switch each time would wreck it.
static void Map79_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4016) return;
    Board_Chr(0, 8, Board_Mod8(8u * (byData & 7), C1()));
    Board_Prg32K(Board_Mod8(4u * ((byData >> 3) & 1), P8()));
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map79_Init() {
    Board_Install(Map79_Init);
    MapperApu = Map79_Apu;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
