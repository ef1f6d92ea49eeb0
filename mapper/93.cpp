// Board 93: a latch at $6000 choosing the 16 KB bank at $8000.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is at most 254: the wrap alone reduces it.
static void Map93_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x6000) Board_Prg8000(2u * (byData & 0x7F));
}

void Map93_Init() {
    Board_Install(Map93_Init);
    MapperSram = Map93_Sram;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
