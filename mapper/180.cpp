// Board 180: the first 16 KB fixed at $8000 and a latch choosing the 16 KB bank at $C000.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is at most 14: the wrap alone reduces it.
static void Map180_Write(uint16_t, uint8_t byData) { Board_PrgC000(2u * (byData & 7)); }

void Map180_Init() {
    Board_Install(Map180_Init);
    MapperWrite = Map180_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
