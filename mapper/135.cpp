// Board 135: a register file at $4100/$4101 (A & $4101) with four 2 KB pattern banks.
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map135_Cmd;
static uint8_t Map135_Chr0l, Map135_Chr0h, Map135_Chr1l, Map135_Chr1h, Map135_Chrch;

// Each 2 KB bank number is (common high part << 4) | (field << 1), with bit 0 set for the
// second bank of each half.
static void Map135_Set_PPU_Banks() {
    uint32_t h = static_cast<uint32_t>(Map135_Chrch) << 4;
    const uint32_t bank[4] = {h | (Map135_Chr0l << 1u), h | (Map135_Chr0h << 1u) | 1,
                              h | (Map135_Chr1l << 1u), h | (Map135_Chr1h << 1u) | 1};
    for (int b = 0; b < 4; ++b) {
        ChrBank1K(2 * b, 2 * bank[b]);
        ChrBank1K(2 * b + 1, 2 * bank[b] + 1);
    }
    Ombrix_SetupChr();
}

// Mirroring field (v >> 1) & 3: 0 and 3 one screen (second page), 1 horizontal, 2 vertical.
static constexpr int kMap135_Mirroring[4] = {MIRROR_SCREEN_B, MIRROR_HORIZONTAL, MIRROR_VERTICAL,
                                             MIRROR_SCREEN_B};

static void Map135_Apu(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0x4101) {
        case 0x4100: Map135_Cmd = byData & 7; return;
        case 0x4101: break;
        default: return;
    }
    uint8_t field = byData & 7;
    switch (Map135_Cmd) {
        case 0: Map135_Chr0l = field; break;
        case 1: Map135_Chr0h = field; break;
        case 2: Map135_Chr1l = field; break;
        case 3: Map135_Chr1h = field; break;
        case 4: Map135_Chrch = field; break;
        case 5: Mapper_Prg32K(4u * field); return;
        case 7: Ombrix_Mirroring(kMap135_Mirroring[(byData >> 1) & 3]); return;
        default: return;
    }
    Map135_Set_PPU_Banks();
}

// Needs a loaded image; registers 0 and applied, the first 32 KB.
void Map135_Init() {
    Board_Install(Map135_Init);
    MapperApu = Map135_Apu;
    Map135_Cmd = 0;
    Map135_Chr0l = Map135_Chr0h = Map135_Chr1l = Map135_Chr1h = Map135_Chrch = 0;
    BOARD_STATE(Map135_Cmd);
    BOARD_STATE(Map135_Chr0l);
    BOARD_STATE(Map135_Chr0h);
    BOARD_STATE(Map135_Chr1l);
    BOARD_STATE(Map135_Chr1h);
    BOARD_STATE(Map135_Chrch);
    Map135_Set_PPU_Banks();
    Mapper_Prg32K(0);
}

}  // namespace ombrix
