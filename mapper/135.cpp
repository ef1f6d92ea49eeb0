// Board 135: a register file at $4100/$4101 (A & $4101) with four 2 KB pattern banks.
#include "mapper/board.h"

namespace ombrix {

struct Map135_State {
    uint8_t Cmd;    // register number, three bits of the last $4100 write
    uint8_t Chr0l;  // register 0, three bits: the first 2 KB bank's field
    uint8_t Chr0h;  // register 1: the second's
    uint8_t Chr1l;  // register 2: the third's
    uint8_t Chr1h;  // register 3: the fourth's
    uint8_t Chrch;  // register 4, three bits: the high part common to all four
};
static Map135_State Map135;
static uint8_t &Map135_Cmd = Map135.Cmd;
static uint8_t &Map135_Chr0l = Map135.Chr0l;
static uint8_t &Map135_Chr0h = Map135.Chr0h;
static uint8_t &Map135_Chr1l = Map135.Chr1l;
static uint8_t &Map135_Chr1h = Map135.Chr1h;
static uint8_t &Map135_Chrch = Map135.Chrch;

static constexpr StateField Map135_Fields[] = {
    STATE_VALUE(Map135_State, Cmd, "Map135_Cmd", 0, 7),
    STATE_VALUE(Map135_State, Chr0l, "Map135_Chr0l", 0, 7),
    STATE_VALUE(Map135_State, Chr0h, "Map135_Chr0h", 0, 7),
    STATE_VALUE(Map135_State, Chr1l, "Map135_Chr1l", 0, 7),
    STATE_VALUE(Map135_State, Chr1h, "Map135_Chr1h", 0, 7),
    STATE_VALUE(Map135_State, Chrch, "Map135_Chrch", 0, 7),
};

// Each 2 KB bank number is (common high part << 4) | (field << 1), with bit 0 set for the
// second bank of each half.
static void Map135_Set_PPU_Banks() {
    uint32_t h = static_cast<uint32_t>(Map135_Chrch) << 4;
    const uint32_t bank[4] = {h | (Map135_Chr0l << 1u), h | (Map135_Chr0h << 1u) | 1,
                              h | (Map135_Chr1l << 1u), h | (Map135_Chr1h << 1u) | 1};
    for (int b = 0; b < 4; ++b) {
        Board_SetChrSlot1K(2 * b, 2 * bank[b]);
        Board_SetChrSlot1K(2 * b + 1, 2 * bank[b] + 1);
    }
    Board_RefreshPatterns();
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
        case 5: Board_Prg32K(4u * field); return;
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
    BOARD_STRUCT(Map135, Map135_Fields);
    Map135_Set_PPU_Banks();
    Board_Prg32K(0);
}

}  // namespace ombrix
