// Board 82: bank registers at $7EF0-$7EFC with a bit that swaps the two pattern halves.
#include "mapper/82.h"
#include "mapper/80.h"
#include "mapper/board.h"

namespace ombrix {

struct Map82_State {
    // Pattern layout bit (bit 1 of the last $7EF6 value: 0 or 2). Not set by the init:
    // pattern writes after a reset follow the layout the previous run chose.
    uint8_t Regs;
};
static Map82_State Map82;
static uint8_t &Map82_Regs = Map82.Regs;

static constexpr StateField Map82_Fields[] = {
    STATE_VALUE(Map82_State, Regs, "Map82_Regs", 0, 2),
};

// The slot a register names, moved to the other 4 KB half while the layout bit is set.
static int Map82_Slot(int slot) { return Map82_Regs ? slot ^ 4 : slot; }

// The 8-bit pages are v & $FE, v and v >> 2: below 256, so the wrap alone reduces them. The
// pair's $FE mask is the board's own wiring (bit 0 unused), not a cut.
static void Map82_Sram(uint16_t wAddr, uint8_t byData) {
    const Map80_Register *reg = Map80_RegisterAt(wAddr);
    if (reg == nullptr || reg->target[1] < 0) return;
    int target = reg->target[1];
    switch (reg->kind) {
        case Map80_RegisterKind::PatternPair:
            Board_Chr(Map82_Slot(target), 2, byData & 0xFE);
            break;
        case Map80_RegisterKind::Pattern: Board_Chr(Map82_Slot(target), 1, byData); break;
        case Map80_RegisterKind::Control:
            Map82_Regs = byData & 2;
            Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
            break;
        case Map80_RegisterKind::Program: Board_Prg8K(target, byData >> 2); break;
        case Map80_RegisterKind::Unwired: break;
    }
}

void Map82_ClearCarriedState() { Map82_Regs = 0; }

void Map82_Init() {
    Board_Install(Map82_Init);
    MapperSram = Map82_Sram;
    BOARD_STRUCT(Map82, Map82_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
