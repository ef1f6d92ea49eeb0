// Board 246: program and 2 KB pattern registers at $6000-$6007.
#include "mapper/board.h"

namespace ombrix {

// $6000-$6003: window w shows page 4v + w; $6004-$6007: a 2 KB pattern pair. Every page
// wraps into the image on its own.
static void Map246_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x6000 || wAddr > 0x6007) return;
    int offset = wAddr - 0x6000;
    if (offset < 4)
        Board_Prg8K(offset, 4u * byData + static_cast<uint32_t>(offset));
    else
        Board_Chr(2 * (offset - 4), 2, 2u * byData);
}

void Map246_Init() {
    Board_Install(Map246_Init);
    MapperSram = Map246_Sram;
    // Only the program windows: the pattern slots keep the pages the reset gave them until
    // the game writes its pattern registers.
    Board_PrgFirstLast();
}

}  // namespace ombrix
