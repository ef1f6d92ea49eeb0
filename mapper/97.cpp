// Board 97: the last 16 KB fixed at $8000 and a latch choosing the 16 KB bank at $C000.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is at most 30: the wrap alone reduces it.
static void Map97_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xC000) return;
    Board_PrgC000(2u * (byData & 0x0F));
    Ombrix_Mirroring(byData & 0x80 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
}

void Map97_Init() {
    Board_Install(Map97_Init);
    MapperWrite = Map97_Write;
    Board_PrgLast8K(0, 1);
    Board_PrgLast8K(1, 0);
    Board_PrgC000(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
