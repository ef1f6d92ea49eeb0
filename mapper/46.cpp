// Board 46: outer program and pattern banks from $6000-$7FFF, inner ones from $8000-$FFFF.
#include "mapper/board.h"

namespace ombrix {

struct Map46_State {
    uint8_t Regs[4];  // outer program (0-15), outer pattern (0-15), inner program (0-1),
                      // inner pattern (0-7)
};
static Map46_State Map46;
static uint8_t (&Map46_Regs)[4] = Map46.Regs;

static constexpr StateField Map46_Fields[] = {
    STATE_VALUE(Map46_State, Regs, "Map46_Regs", 0, 15),
};

// The inner registers are narrower than the outer ones: a wider value would reach a bank past
// the outer one, which no write can select.
static const char *Map46_Check(const void *candidate) {
    const Map46_State *c = static_cast<const Map46_State *>(candidate);
    if (c->Regs[2] > 1 || c->Regs[3] > 7) return "Map46_Regs";
    return nullptr;
}

static void Map46_Set_ROM_Banks() {
    Board_Prg32K(8u * Map46_Regs[0] + 4u * Map46_Regs[2]);
    Board_Chr(0, 8, 64u * Map46_Regs[1] + 8u * Map46_Regs[3]);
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
    BOARD_STRUCT_CHECKED(Map46, Map46_Fields, Map46_Check);
    Map46_Set_ROM_Banks();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
