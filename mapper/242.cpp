// Board 242: odd write addresses choose the 32 KB program bank from address bits 3-6.
#include "mapper/board.h"

namespace ombrix {

static void Map242_Write(uint16_t wAddr, uint8_t) {
    if (wAddr & 1) Board_Prg32K(4u * ((wAddr >> 3) & 0x0F));
}

void Map242_Init() {
    Board_Install(Map242_Init);
    MapperWrite = Map242_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
