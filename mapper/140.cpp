// Board 140: one latch, written anywhere in $4018-$7FFF, for the 32 KB and 8 KB pattern banks.
#include "mapper/board.h"

namespace ombrix {

// No address is decoded: port and cartridge RAM writes act. The controller strobe at $4016
// does not: a game strobes its pads every frame, and a bank switch each time would wreck it.
static void Map140_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4016) return;
    Board_Prg32K(4u * ((byData >> 4) & 0xF));
    Board_Chr(0, 8, 8u * (byData & 0xF));
}

static void Map140_Sram(uint16_t wAddr, uint8_t byData) { Map140_Apu(wAddr, byData); }

// Needs a loaded image; the first 32 KB, pattern pages 0-7.
void Map140_Init() {
    Board_Install(Map140_Init);
    MapperApu = Map140_Apu;
    MapperSram = Map140_Sram;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
