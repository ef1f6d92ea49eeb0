// Board 22: two 8 KB program registers and eight 1 KB pattern registers that ignore bit 0.
#include "mapper/board.h"

namespace ombrix {

// $9000 value & 3 to name-table mode.
constexpr int kMap22_Mirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_B,
                                     MIRROR_SCREEN_A};

// The pages are 8-bit but below 256 (v, v >> 1): the wrap alone reduces them. The board
// wires its pattern data lines one bit down.
static void Map22_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0x9000: Ombrix_Mirroring(kMap22_Mirroring[byData & 3]); break;
        case 0xB000: Board_Chr(0, 1, byData >> 1); break;
        case 0xB001: Board_Chr(1, 1, byData >> 1); break;
        case 0xC000: Board_Chr(2, 1, byData >> 1); break;
        case 0xC001: Board_Chr(3, 1, byData >> 1); break;
        case 0xD000: Board_Chr(4, 1, byData >> 1); break;
        case 0xD001: Board_Chr(5, 1, byData >> 1); break;
        case 0xE000: Board_Chr(6, 1, byData >> 1); break;
        case 0xE001: Board_Chr(7, 1, byData >> 1); break;
        default: break;
    }
}

void Map22_Init() {
    Board_Install(Map22_Init);
    MapperWrite = Map22_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
