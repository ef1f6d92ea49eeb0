// Board 80: bank registers in the cartridge RAM window at $7EF0-$7EFF.
#include "mapper/80.h"
#include "mapper/board.h"

namespace ombrix {

// The 8-bit pages are v and v & $7F: below 256, so the wrap alone reduces them.
static void Map80_Sram(uint16_t wAddr, uint8_t byData) {
    const Map80_Register *reg = Map80_RegisterAt(wAddr);
    if (reg == nullptr || reg->target[0] < 0) return;
    int target = reg->target[0];
    switch (reg->kind) {
        case Map80_RegisterKind::PatternPair: Board_Chr(target, 2, byData & 0x7F); break;
        case Map80_RegisterKind::Pattern: Board_Chr(target, 1, byData); break;
        case Map80_RegisterKind::Control:
            Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
            break;
        case Map80_RegisterKind::Program: Board_Prg8K(target, byData); break;
        case Map80_RegisterKind::Unwired: break;
    }
}

void Map80_Init() {
    Board_Install(Map80_Init);
    MapperSram = Map80_Sram;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
