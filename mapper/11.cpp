// Board 11: one latch with a 32 KB program bank (bit 0) and an 8 KB pattern bank (bits 4-6).
#include "mapper/board.h"

namespace ombrix {

static void Map11_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * (byData & 1));
    Board_Chr(0, 8, 8u * ((byData >> 4) & 7));
}

void Map11_Init() {
    Board_Install(Map11_Init);
    MapperWrite = Map11_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
