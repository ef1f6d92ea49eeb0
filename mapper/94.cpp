// Board 94: a latch at $FF00-$FF0F choosing the 16 KB bank at $8000 from value bits 2-4.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is at most 14: the wrap alone reduces it.
static void Map94_Write(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xFFF0) == 0xFF00) Board_Prg8000(2u * ((byData >> 2) & 7));
}

void Map94_Init() {
    Board_Install(Map94_Init);
    MapperWrite = Map94_Write;
    Board_PrgFirstLast();
}

}  // namespace ombrix
