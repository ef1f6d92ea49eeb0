// Board 191: a register file at $4100/$4101 with four 2 KB pattern banks and a common high part.
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map191_Reg[8];  // [0] register number, [1] last $4101 value
static uint8_t Map191_Prg0;
static uint8_t Map191_Chr0, Map191_Chr1, Map191_Chr2, Map191_Chr3;
static uint8_t Map191_Highbank;

// The banks count in 4 KB units; the first and third use that unit's first 2 KB, the second
// and fourth its second 2 KB.
static void Map191_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint32_t H = 8u * Map191_Highbank;
    const uint32_t unit[4] = {H + Map191_Chr0, H + Map191_Chr1, H + Map191_Chr2, H + Map191_Chr3};
    for (int b = 0; b < 4; ++b) {
        uint32_t first = 4 * unit[b] + (b & 1 ? 2 : 0);
        ChrBank1K(2 * b, first);
        ChrBank1K(2 * b + 1, first + 1);
    }
    Ombrix_SetupChr();
}

static void Map191_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4100) {
        Map191_Reg[0] = byData;
        return;
    }
    if (wAddr != 0x4101) return;
    Map191_Reg[1] = byData;
    switch (Map191_Reg[0]) {
        case 0: Map191_Chr0 = byData & 7; break;
        case 1: Map191_Chr1 = byData & 7; break;
        case 2: Map191_Chr2 = byData & 7; break;
        case 3: Map191_Chr3 = byData & 7; break;
        case 4: Map191_Highbank = byData & 7; break;
        case 5:
            Map191_Prg0 = byData & 7;
            Mapper_Prg32K(4u * Map191_Prg0);
            return;
        case 7: Ombrix_Mirroring(byData & 2 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); return;
        default: return;
    }
    Map191_Set_PPU_Banks();
}

// Needs a loaded image; registers 0 and applied, the first 32 KB.
void Map191_Init() {
    Board_Install(Map191_Init);
    MapperApu = Map191_Apu;
    for (uint8_t &reg : Map191_Reg) reg = 0;
    Map191_Prg0 = 0;
    Map191_Chr0 = Map191_Chr1 = Map191_Chr2 = Map191_Chr3 = 0;
    Map191_Highbank = 0;
    BOARD_STATE(Map191_Reg);
    BOARD_STATE(Map191_Prg0);
    BOARD_STATE(Map191_Chr0);
    BOARD_STATE(Map191_Chr1);
    BOARD_STATE(Map191_Chr2);
    BOARD_STATE(Map191_Chr3);
    BOARD_STATE(Map191_Highbank);
    Map191_Set_PPU_Banks();
    Mapper_Prg32K(0);
}

}  // namespace ombrix
