// Board 244: writes to $8065-$80E4 choose the 32 KB program bank from the address.
#include "mapper/board.h"

namespace ombrix {

// The lower part of the range decodes two bank bits, the upper part three.
static void Map244_Write(uint16_t wAddr, uint8_t) {
    if (wAddr >= 0x8065 && wAddr <= 0x80A4)
        Board_Prg32K(4u * ((wAddr + 3u) & 3));
    else if (wAddr >= 0x80A5 && wAddr <= 0x80E4)
        Board_Prg32K(4u * ((wAddr + 3u) & 7));
}

void Map244_Init() {
    Board_Install(Map244_Init);
    MapperWrite = Map244_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
