// Board 46: outer program and pattern banks from $6000-$7FFF, inner ones from $8000-$FFFF.
#include "mapper/board.h"

namespace ombrix {

uint8_t Map46_Regs[4];  // outer program, outer pattern, inner program, inner pattern

static void Map46_Set_ROM_Banks() {
    Mapper_Prg32K(8u * Map46_Regs[0] + 4u * Map46_Regs[2]);
    Mapper_Chr(0, 8, 64u * Map46_Regs[1] + 8u * Map46_Regs[3]);
}

static void Map46_Sram(uint16_t, uint8_t byData) {
    Map46_Regs[0] = byData & 0x0F;
    Map46_Regs[1] = byData >> 4;
    Map46_Set_ROM_Banks();
}

static void Map46_Write(uint16_t, uint8_t byData) {
    Map46_Regs[2] = byData & 1;
    Map46_Regs[3] = (byData >> 4) & 7;
    Map46_Set_ROM_Banks();
}

// Needs a loaded image; all registers 0 and applied, vertical mirroring.
void Map46_Init() {
    Board_Install(Map46_Init);
    MapperSram = Map46_Sram;
    MapperWrite = Map46_Write;
    for (uint8_t &r : Map46_Regs) r = 0;
    BOARD_STATE(Map46_Regs);
    Map46_Set_ROM_Banks();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
