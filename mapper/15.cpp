// Board 15: four value-latch registers at $8000-$8003 choosing 32 KB, 16 KB or 8 KB layouts.
#include "mapper/board.h"

namespace ombrix {

// The 16 KB bank of the value's low bits as its first 8 KB page: by unit, kept in 8 bits.
static uint32_t Map15_Page(uint8_t byData, uint8_t mask) {
    return (Board_Mod(byData & mask, P8()) * 2u) & 0xFE;
}

static void Map15_Mirror(uint8_t byData) {
    Ombrix_Mirroring(byData & 0x20 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map15_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000:
            Map15_Mirror(byData);
            Board_Prg32K(Map15_Page(byData, 0x1F));
            break;
        case 0x8001: Board_PrgC000(Map15_Page(byData, 0x3F)); break;
        case 0x8002: {
            // One 8 KB page in every window; bit 7 picks the half of the 16 KB bank.
            uint32_t p = (Map15_Page(byData, 0x3F) + (byData >> 7)) & 0xFF;
            for (int w = 0; w < 4; ++w) Board_Prg8K(w, p);
            break;
        }
        case 0x8003:
            Map15_Mirror(byData);
            Board_PrgC000(Map15_Page(byData, 0x1F));
            break;
        default: break;
    }
}

// Needs a loaded image; installs the board with the first 32 KB in view.
void Map15_Init() {
    Board_Install(Map15_Init);
    MapperWrite = Map15_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
