// Board 41: an outer register loaded from the address of a $6000-$67FF write, gating the
// pattern bank that the value of a $8000-$FFFF write selects.
#include "mapper/board.h"

namespace ombrix {

struct Map41_State {
    // [0] pattern enable (address bit 2: 0 or 4), [1] outer pattern bank (address bits 3-4
    // as 0, 4, 8 or 12). Not set by the init: both outlive a reset.
    uint8_t Regs[2];
};
static Map41_State Map41;
static uint8_t (&Map41_Regs)[2] = Map41.Regs;

// Any value up to 12 in the outer bank ORs with the value's two bits into one of the 16 banks
// the board selects; the enable is only tested against 0.
static constexpr StateField Map41_Fields[] = {
    STATE_VALUE(Map41_State, Regs, "Map41_Regs", 0, 12),
};

static void Map41_Sram(uint16_t wAddr, uint8_t) {
    if (wAddr >= 0x6800) return;
    Map41_Regs[0] = wAddr & 4;
    Map41_Regs[1] = ((wAddr & 0xFF) >> 1) & 0x0C;
    Board_Prg32K(Board_Mod8(4u * (wAddr & 7), P8()));
    Ombrix_Mirroring(wAddr & 0x20 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map41_Write(uint16_t, uint8_t byData) {
    if (Map41_Regs[0] == 0) return;
    uint32_t q = Board_Mod8(8u * ((byData & 3) | (Map41_Regs[1] & 0x1F)), C1());
    Board_Chr(0, 8, q);
}

// Needs a loaded image; keeps Map41_Regs from the previous run, shows the first 32 KB.
void Map41_Init() {
    Board_Install(Map41_Init);
    MapperSram = Map41_Sram;
    MapperWrite = Map41_Write;
    BOARD_STRUCT(Map41, Map41_Fields);
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
