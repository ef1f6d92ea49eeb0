// Board 32: 8 KB program registers, one of them movable to $C000, and eight 1 KB pattern pages.
#include "mapper/32.h"
#include "mapper/board.h"

namespace ombrix {

Map32_State Map32;

static constexpr StateField Map32_Fields[] = {
    STATE_VALUE(Map32_State, Saved, "Map32_Saved", 0, 255),
};

// Every page is an 8-bit v: below 256, so the wrap alone reduces it.
static void Map32_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x8000:
            // The layout bit only steers later writes: pages already set stay where they are.
            Board_Prg8K((Map32_Saved & 0x02) ? 2 : 0, byData);
            break;
        case 0x9000:
            Map32_Saved = byData;
            Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
            break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xB000: Board_Chr(wAddr & 7, 1, byData); break;
        default: break;
    }
}

void Map32_Init() {
    Board_Install(Map32_Init);
    MapperWrite = Map32_Write;
    Map32_Saved = 0;
    BOARD_STRUCT(Map32, Map32_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
