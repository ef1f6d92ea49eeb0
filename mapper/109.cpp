// Board 109: a register file at $4100/$4101 with 1 KB pattern pages built from split bits.
#include "mapper/board.h"

namespace ombrix {

struct Map109_State {
    uint8_t Reg;       // register number written to $4100
    uint8_t Chr0;      // register 0: slot 0's page
    uint8_t Chr1;      // register 1: slot 1's low page bits
    uint8_t Chr2;      // register 2: slot 2's low page bits
    uint8_t Chr3;      // register 3: slot 3's low page bits
    uint8_t Chrmode0;  // register 4, one bit: slot 3's page bit 4
    uint8_t Chrmode1;  // register 6, three bits: page bit 3 of slots 1, 2 and 3
};
static Map109_State Map109;
static uint8_t &Map109_Reg = Map109.Reg;
static uint8_t &Map109_Chr0 = Map109.Chr0;
static uint8_t &Map109_Chr1 = Map109.Chr1;
static uint8_t &Map109_Chr2 = Map109.Chr2;
static uint8_t &Map109_Chr3 = Map109.Chr3;
static uint8_t &Map109_Chrmode0 = Map109.Chrmode0;
static uint8_t &Map109_Chrmode1 = Map109.Chrmode1;

static constexpr StateField Map109_Fields[] = {
    STATE_VALUE(Map109_State, Reg, "Map109_Reg", 0, 255),
    STATE_VALUE(Map109_State, Chr0, "Map109_Chr0", 0, 255),
    STATE_VALUE(Map109_State, Chr1, "Map109_Chr1", 0, 255),
    STATE_VALUE(Map109_State, Chr2, "Map109_Chr2", 0, 255),
    STATE_VALUE(Map109_State, Chr3, "Map109_Chr3", 0, 255),
    STATE_VALUE(Map109_State, Chrmode0, "Map109_Chrmode0", 0, 1),
    STATE_VALUE(Map109_State, Chrmode1, "Map109_Chrmode1", 0, 7),
};

// Slots 0-3 take their high bits from the two mode registers; slots 4-7 always show the last
// 4 KB of pattern ROM.
static void Map109_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint32_t m0 = Map109_Chrmode0, m1 = Map109_Chrmode1;
    Board_SetChrSlot1K(0, Map109_Chr0);
    Board_SetChrSlot1K(1, ((m1 & 1) << 3) | Map109_Chr1);
    Board_SetChrSlot1K(2, ((m1 & 2) << 2) | Map109_Chr2);
    Board_SetChrSlot1K(3, (m0 << 4) | Map109_Chr3 | ((m1 & 4) << 1));
    for (int i = 0; i < 4; ++i) Board_SetChrSlot1K(4 + i, C1() - 4 + i);
    Board_RefreshPatterns();
}

static void Map109_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4100) {
        Map109_Reg = byData;
        return;
    }
    if (wAddr != 0x4101) return;
    switch (Map109_Reg) {
        case 0: Map109_Chr0 = byData; break;
        case 1: Map109_Chr1 = byData; break;
        case 2: Map109_Chr2 = byData; break;
        case 3: Map109_Chr3 = byData; break;
        case 4: Map109_Chrmode0 = byData & 1; break;
        case 6: Map109_Chrmode1 = byData & 7; break;
        // The 32 KB window starts at 8 KB page v & 7, not at a 32 KB boundary.
        case 5: Board_Prg32K(byData & 7); return;
        case 7: Ombrix_Mirroring(byData & 1 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); return;
        default: return;
    }
    Map109_Set_PPU_Banks();
}

// Needs a loaded image; registers 0 and applied, the first 32 KB.
void Map109_Init() {
    Board_Install(Map109_Init);
    MapperApu = Map109_Apu;
    Map109_Reg = 0;
    Map109_Chr0 = Map109_Chr1 = Map109_Chr2 = Map109_Chr3 = 0;
    Map109_Chrmode0 = Map109_Chrmode1 = 0;
    BOARD_STRUCT(Map109, Map109_Fields);
    Map109_Set_PPU_Banks();
    Board_Prg32K(0);
}

}  // namespace ombrix
