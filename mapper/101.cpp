// Board 101: a latch at $6000-$FFFF choosing the 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

// Installed for both $6000-$7FFF and $8000-$FFFF. The 8-bit page is at most 24.
static void Map101_Write(uint16_t, uint8_t byData) { Board_Chr(0, 8, 8u * (byData & 3)); }

void Map101_Init() {
    Board_Install(Map101_Init);
    MapperWrite = Map101_Write;
    MapperSram = Map101_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
