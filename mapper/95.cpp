// Board 95: board 4's register file without its counter, with mirroring taken from bit 5 of
// the pattern register values.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map95_State {
    uint32_t Prg0;   // program page of bank register 6
    uint32_t Prg1;   // program page of bank register 7
    uint32_t Chr01;  // first page of the 2 KB bank at register 0, always even
    uint32_t Chr23;  // first page of the 2 KB bank at register 1, always even
    uint32_t Chr4;   // page of the 1 KB bank at register 2
    uint32_t Chr5;   // page of the 1 KB bank at register 3
    uint32_t Chr6;   // page of the 1 KB bank at register 4
    uint32_t Chr7;   // page of the 1 KB bank at register 5
    uint8_t Regs;    // last select value: register number, layout bits
    uint8_t Pad[3];  // unused: no hidden padding
};
static Map95_State Map95;
static uint32_t &Map95_Prg0 = Map95.Prg0;
static uint32_t &Map95_Prg1 = Map95.Prg1;
static uint32_t &Map95_Chr01 = Map95.Chr01;
static uint32_t &Map95_Chr23 = Map95.Chr23;
static uint32_t &Map95_Chr4 = Map95.Chr4;
static uint32_t &Map95_Chr5 = Map95.Chr5;
static uint32_t &Map95_Chr6 = Map95.Chr6;
static uint32_t &Map95_Chr7 = Map95.Chr7;
static uint8_t &Map95_Regs = Map95.Regs;

static constexpr StateField Map95_Fields[] = {
    STATE_VALUE(Map95_State, Prg0, "Map95_Prg0", 0, 255),
    STATE_VALUE(Map95_State, Prg1, "Map95_Prg1", 0, 255),
    STATE_VALUE(Map95_State, Chr01, "Map95_Chr01", 0, 254),
    STATE_VALUE(Map95_State, Chr23, "Map95_Chr23", 0, 254),
    STATE_VALUE(Map95_State, Chr4, "Map95_Chr4", 0, 255),
    STATE_VALUE(Map95_State, Chr5, "Map95_Chr5", 0, 255),
    STATE_VALUE(Map95_State, Chr6, "Map95_Chr6", 0, 255),
    STATE_VALUE(Map95_State, Chr7, "Map95_Chr7", 0, 255),
    STATE_VALUE(Map95_State, Regs, "Map95_Regs", 0, 255),
    STATE_VALUE(Map95_State, Pad, "Map95_Pad", 0, 0),
};

// Every page is reduced by itself, which the page functions do.
static void Map95_ApplyPattern() {
    if (C8() == 0) return;
    uint32_t slots[8];
    Mmc3like_PatternSlots(Map95_Regs, Map95_Chr01, Map95_Chr23, Map95_Chr4, Map95_Chr5, Map95_Chr6,
                          Map95_Chr7, slots);
    Board_ChrSlots(slots);
}

static void Map95_ApplyProgram() { Mmc3like_MapProgramLast(Map95_Regs, Map95_Prg0, Map95_Prg1); }

static void Map95_WritePatternRegister(uint8_t byData) {
    // An image with pattern RAM has no pattern registers to keep.
    if (C8() == 0) return;
    switch (Map95_Regs & MMC3LIKE_SELECT_TARGET) {
        case 0: Map95_Chr01 = byData & 0xFEu; break;
        case 1: Map95_Chr23 = byData & 0xFEu; break;
        case 2: Map95_Chr4 = byData; break;
        case 3: Map95_Chr5 = byData; break;
        case 4: Map95_Chr6 = byData; break;
        case 5: Map95_Chr7 = byData; break;
    }
    Map95_ApplyPattern();
}

static void Map95_WriteData(uint8_t byData) {
    // The pattern registers 0-5 also drive the name-table line from bit 5; the whole select
    // value is compared, so a select with a layout bit set reaches no name table.
    if (Map95_Regs < 6) {
        Ombrix_Mirroring((byData & 0x20) ? MIRROR_SCREEN_B : MIRROR_SCREEN_A);
        byData &= 0x1F;
    }
    switch (Map95_Regs & MMC3LIKE_SELECT_TARGET) {
        case 6:
            Map95_Prg0 = byData;
            Map95_ApplyProgram();
            break;
        case 7:
            Map95_Prg1 = byData;
            Map95_ApplyProgram();
            break;
        default: Map95_WritePatternRegister(byData); break;
    }
}

static void Map95_Write(uint16_t wAddr, uint8_t byData) {
    switch (Mmc3like_RegisterKey(wAddr)) {
        case 0x8000:
            Map95_Regs = byData;
            Map95_ApplyPattern();
            Map95_ApplyProgram();
            break;
        case 0x8001: Map95_WriteData(byData); break;
        default: break;
    }
}

void Map95_Init() {
    Board_Install(Map95_Init);
    MapperWrite = Map95_Write;
    bool chr = C8() != 0;
    Map95_Regs = 0;
    Map95_Prg0 = 0;
    Map95_Prg1 = 1;
    Map95_Chr01 = 0;
    Map95_Chr23 = chr ? 2 : 0;
    Map95_Chr4 = chr ? 4 : 0;
    Map95_Chr5 = chr ? 5 : 0;
    Map95_Chr6 = chr ? 6 : 0;
    Map95_Chr7 = chr ? 7 : 0;
    BOARD_STRUCT(Map95, Map95_Fields);
    Map95_ApplyProgram();
    Map95_ApplyPattern();
}

}  // namespace ombrix
