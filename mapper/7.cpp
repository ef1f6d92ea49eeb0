// Board 7: a latch choosing the 32 KB program bank and which name table fills the screen.
#include "mapper/board.h"

namespace ombrix {

// The 8-bit page is at most 28: the wrap alone reduces it.
static void Map7_Write(uint16_t, uint8_t byData) {
    Board_Prg32K(4u * (byData & 7));
    Ombrix_Mirroring(byData & 0x10 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A);
}

void Map7_Init() {
    Board_Install(Map7_Init);
    MapperWrite = Map7_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
