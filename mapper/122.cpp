// Board 122: a latch at $6000 with two 4 KB pattern banks; the program is fixed.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 32: the wrap alone reduces them. The pattern entries stay
// on pattern RAM until the first write.
static void Map122_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Board_Chr(0, 4, 4u * (byData & 7));
    Board_Chr(4, 4, 4u * ((byData >> 4) & 7));
}

void Map122_Init() {
    Board_Install(Map122_Init);
    MapperSram = Map122_Sram;
    Board_Prg32K(0);
}

}  // namespace ombrix
