// Board 13: a 32 KB program bank and a 4 KB pattern RAM bank at $1000; $0000 fixed.
#include "mapper/board.h"

namespace ombrix {

// The banked half reaches PPU memory pages 0-15, the name tables included: the board has
// no more picture memory than the console's own.
static void Map13_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * ((byData >> 4) & 3));
    Board_ChrRam(4, 4, 4u * (byData & 3));
}

void Map13_Init() {
    Board_Install(Map13_Init);
    MapperWrite = Map13_Write;
    Board_Prg32K(0);
    Board_ChrRam(0, 4, 0);
    Board_ChrRam(4, 4, 0);
}

}  // namespace ombrix
