// Board 8: one latch with the 16 KB program bank at $8000 in its high bits, pattern bank low.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 64, so the wrap alone reduces them.
static void Map8_Write(uint16_t, uint8_t byData) {
    Board_Prg8000((byData >> 2) & 0x3E);
    Board_Chr(0, 8, 8u * (byData & 7));
}

void Map8_Init() {
    Board_Install(Map8_Init);
    MapperWrite = Map8_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
