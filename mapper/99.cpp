// Board 99: the controller-strobe port chooses the pattern half; a coin register at $4020.
#include "mapper/board.h"

namespace ombrix {

struct Map99_State {
    uint8_t Coin;  // the coin register: the last value written to $4020, read back there
};
static Map99_State Map99;
static uint8_t &Map99_Coin = Map99.Coin;

static constexpr StateField Map99_Fields[] = {
    STATE_VALUE(Map99_State, Coin, "Map99_Coin", 0, 255),
};

// $4016 bit 2 picks pattern pages 8-15 or 0-7. The controller strobe itself is the port's
// business: it restarts the controller read only on a rising edge of bit 0.
static void Map99_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4016)
        Board_Chr(0, 8, byData & 4 ? 8 : 0);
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
    BOARD_STRUCT(Map99, Map99_Fields);
    // The layout of the board without banking: 32 KB, or a 16 KB image shown twice.
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
