// Board 230: a single game and a multicart on one image, alternating at every reset.
#include "mapper/230.h"
#include "mapper/board.h"

namespace ombrix {

uint8_t Map230_RomSw = 0;

// The multicart part starts after the single game's 128 KB (pages 16 and up).
constexpr uint32_t kMulticartFirstPage = 16;

static void Map230_Write(uint16_t, uint8_t byData) {
    if (Map230_RomSw == 1) {
        Mapper_Prg8000(2u * (byData & 7));
        return;
    }
    if (byData & 0x20) {
        uint32_t p = kMulticartFirstPage + 2u * (byData & 0x1F);
        Mapper_Prg8000(p);
        Mapper_PrgC000(p);
    } else {
        Mapper_Prg32K(kMulticartFirstPage + 2u * (byData & 0x1E));
    }
    Ombrix_Mirroring(byData & 0x40 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
}

// Needs a loaded image; flips the content switch, which survives the reset, and shows the
// content now chosen.
void Map230_Init() {
    Board_Install(Map230_Init);
    MapperWrite = Map230_Write;
    BOARD_STATE(Map230_RomSw);
    if (Map230_RomSw == 0) {
        Map230_RomSw = 1;
        Mapper_Prg8000(0);
        Mapper_PrgC000(14);
    } else {
        Map230_RomSw = 0;
        Mapper_Prg8000(kMulticartFirstPage);
        ROMBANK2 = PrgLastPage8K(1);
        ROMBANK3 = PrgLastPage8K(0);
    }
}

}  // namespace ombrix
