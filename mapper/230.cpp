// Board 230: a single game and a multicart on one image, alternating at every reset.
#include "mapper/230.h"
#include "mapper/board.h"

namespace ombrix {

// Zero at program start: the first reset shows the single game.
Map230_State Map230;

static constexpr StateField Map230_Fields[] = {
    STATE_VALUE(Map230_State, RomSw, "Map230_RomSw", 0, 1),
};

// The multicart part starts after the single game's 128 KB (pages 16 and up).
constexpr uint32_t kMulticartFirstPage = 16;

static void Map230_Write(uint16_t, uint8_t byData) {
    if (Map230_RomSw == 1) {
        Board_Prg8000(2u * (byData & 7));
        return;
    }
    if (byData & 0x20) {
        uint32_t p = kMulticartFirstPage + 2u * (byData & 0x1F);
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(kMulticartFirstPage + 2u * (byData & 0x1E));
    }
    Ombrix_Mirroring(byData & 0x40 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
}

// Needs a loaded image; flips the content switch, which survives the reset, and shows the
// content now chosen.
void Map230_Init() {
    Board_Install(Map230_Init);
    MapperWrite = Map230_Write;
    BOARD_STRUCT(Map230, Map230_Fields);
    if (Map230_RomSw == 0) {
        Map230_RomSw = 1;
        Board_Prg8000(0);
        Board_PrgC000(14);
    } else {
        Map230_RomSw = 0;
        Board_Prg8000(kMulticartFirstPage);
        Board_PrgLast8K(2, 1);
        Board_PrgLast8K(3, 0);
    }
}

}  // namespace ombrix
