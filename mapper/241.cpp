// Board 241: a latch at $8000 alone choosing the 32 KB program bank.
#include "mapper/board.h"

namespace ombrix {

// Every page is reduced by itself and kept whole, so banks above 63 reach large images.
static void Map241_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000) Board_Prg32K(4u * byData);
}

void Map241_Init() {
    Board_Install(Map241_Init);
    MapperWrite = Map241_Write;
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
