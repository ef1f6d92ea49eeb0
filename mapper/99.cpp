// Board 99: the controller-strobe port chooses the pattern half; a coin register at $4020.
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map99_Coin;

// $4016 bit 2 picks pattern pages 8-15 or 0-7. The controller strobe itself is the port's
// business: it restarts the controller read only on a rising edge of bit 0.
static void Map99_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4016)
        Mapper_Chr(0, 8, byData & 4 ? 8 : 0);
    else if (wAddr == 0x4020)
        Map99_Coin = byData;
}

static uint8_t Map99_ReadApu(uint16_t wAddr) {
    return wAddr == 0x4020 ? Map99_Coin : static_cast<uint8_t>(wAddr >> 8);
}

// Needs a loaded image; the first 32 KB (a 16 KB image twice), pattern pages 0-7, coin 0.
void Map99_Init() {
    Board_Install(Map99_Init);
    MapperApu = Map99_Apu;
    MapperReadApu = Map99_ReadApu;
    Map99_Coin = 0;
    BOARD_STATE(Map99_Coin);
    // The layout of the board without banking: 32 KB, or a 16 KB image shown twice.
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
