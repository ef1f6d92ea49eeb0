// Board 41: an outer register loaded from the address of a $6000-$67FF write, gating the
// pattern bank that the value of a $8000-$FFFF write selects.
#include "mapper/board.h"

namespace ombrix {

// Not set by the init: the pattern enable and outer bank outlive a reset.
uint8_t Map41_Regs[2];

static void Map41_Sram(uint16_t wAddr, uint8_t) {
    if (wAddr >= 0x6800) return;
    Map41_Regs[0] = wAddr & 4;
    Map41_Regs[1] = ((wAddr & 0xFF) >> 1) & 0x0C;
    Mapper_Prg32K(Mapper_Mod8(4u * (wAddr & 7), P8()));
    Ombrix_Mirroring(wAddr & 0x20 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map41_Write(uint16_t, uint8_t byData) {
    if (Map41_Regs[0] == 0) return;
    uint32_t q = Mapper_Mod8(8u * ((byData & 3) | (Map41_Regs[1] & 0x1F)), C1());
    Mapper_Chr(0, 8, q);
}

// Needs a loaded image; keeps Map41_Regs from the previous run, shows the first 32 KB.
void Map41_Init() {
    Board_Install(Map41_Init);
    MapperSram = Map41_Sram;
    MapperWrite = Map41_Write;
    BOARD_STATE(Map41_Regs);
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
