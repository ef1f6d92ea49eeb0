// Board 2: a latch choosing the 16 KB bank at $8000; $C000 keeps the last 16 KB.
#include "mapper/board.h"

namespace ombrix {

static void Map2_Write(uint16_t, uint8_t byData) {
    // By unit, and the page kept in 8 bits: ((v mod P16) x 2) & $FE.
    Board_Prg8000((Board_Mod(byData, P16()) * 2u) & 0xFE);
}

void Map2_Init() {
    Board_Install(Map2_Init);
    MapperWrite = Map2_Write;
    Board_PrgFirstLast();
}

}  // namespace ombrix
