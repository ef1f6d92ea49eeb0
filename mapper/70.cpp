// Board 70: one latch with the 16 KB bank at $8000, an 8 KB pattern bank and the screen.
#include "mapper/board.h"

namespace ombrix {

// Both 8-bit pages stay below 256: the wrap alone reduces them.
static void Map70_Write(uint16_t, uint8_t byData) {
    Board_Prg8000((byData >> 3) & 0x0E);
    Board_Chr(0, 8, 8u * (byData & 0x0F));
    Ombrix_Mirroring(byData & 0x80 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A);
}

// The pattern entries stay on pattern RAM until the first write.
void Map70_Init() {
    Board_Install(Map70_Init);
    MapperWrite = Map70_Write;
    Board_PrgFirstLast();
}

}  // namespace ombrix
