// Board 191: a register file at $4100/$4101 with four 2 KB pattern banks and a common high part.
#include "mapper/board.h"

namespace ombrix {

struct Map191_State {
    uint8_t Reg[8];    // [0] register number, [1] last $4101 value; [2]-[7] unused, always 0
    uint8_t Prg0;      // register 5, three bits: the 32 KB program bank
    uint8_t Chr0;      // register 0, three bits: the first 2 KB bank's 4 KB unit
    uint8_t Chr1;      // register 1: the second's
    uint8_t Chr2;      // register 2: the third's
    uint8_t Chr3;      // register 3: the fourth's
    uint8_t Highbank;  // register 4, three bits: the 32 KB block all four lie in
};
static Map191_State Map191;
static auto &Map191_Reg = Map191.Reg;
static uint8_t &Map191_Prg0 = Map191.Prg0;
static uint8_t &Map191_Chr0 = Map191.Chr0;
static uint8_t &Map191_Chr1 = Map191.Chr1;
static uint8_t &Map191_Chr2 = Map191.Chr2;
static uint8_t &Map191_Chr3 = Map191.Chr3;
static uint8_t &Map191_Highbank = Map191.Highbank;

static constexpr StateField Map191_Fields[] = {
    STATE_VALUE(Map191_State, Reg, "Map191_Reg", 0, 255),
    STATE_VALUE(Map191_State, Prg0, "Map191_Prg0", 0, 7),
    STATE_VALUE(Map191_State, Chr0, "Map191_Chr0", 0, 7),
    STATE_VALUE(Map191_State, Chr1, "Map191_Chr1", 0, 7),
    STATE_VALUE(Map191_State, Chr2, "Map191_Chr2", 0, 7),
    STATE_VALUE(Map191_State, Chr3, "Map191_Chr3", 0, 7),
    STATE_VALUE(Map191_State, Highbank, "Map191_Highbank", 0, 7),
};

// A candidate with a register byte past the first two that is not 0: the field's name, or
// null. Only the first two are ever written; the others keep the init's 0.
static const char *Map191_Check(const void *candidate) {
    const auto *c = static_cast<const Map191_State *>(candidate);
    for (int i = 2; i < 8; ++i)
        if (c->Reg[i] != 0) return "Map191_Reg";
    return nullptr;
}

// The banks count in 4 KB units; the first and third use that unit's first 2 KB, the second
// and fourth its second 2 KB.
static void Map191_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint32_t H = 8u * Map191_Highbank;
    const uint32_t unit[4] = {H + Map191_Chr0, H + Map191_Chr1, H + Map191_Chr2, H + Map191_Chr3};
    for (int b = 0; b < 4; ++b) {
        uint32_t first = 4 * unit[b] + (b & 1 ? 2 : 0);
        Board_SetChrSlot1K(2 * b, first);
        Board_SetChrSlot1K(2 * b + 1, first + 1);
    }
    Board_RefreshPatterns();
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
            Board_Prg32K(4u * Map191_Prg0);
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
    BOARD_STRUCT_CHECKED(Map191, Map191_Fields, Map191_Check);
    Map191_Set_PPU_Banks();
    Board_Prg32K(0);
}

}  // namespace ombrix
