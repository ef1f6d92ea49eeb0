// Board 95: board 4's register file without its counter, with mirroring taken from bit 5 of
// the pattern register values.
#include "mapper/95.h"
#include "mapper/4.h"
#include "mapper/board.h"

namespace ombrix {

uint8_t Map95_Regs;
uint32_t Map95_Prg0, Map95_Prg1;
uint32_t Map95_Chr01, Map95_Chr23;
uint32_t Map95_Chr4, Map95_Chr5, Map95_Chr6, Map95_Chr7;

// Every page is reduced by itself, which the page functions do.
static void Map95_ApplyPattern() {
    if (C8() == 0) return;
    uint32_t slots[8];
    Map4_PatternSlots(Map95_Regs, Map95_Chr01, Map95_Chr23, Map95_Chr4, Map95_Chr5, Map95_Chr6,
                      Map95_Chr7, slots);
    Board_ChrSlots(slots);
}

static void Map95_ApplyProgram() {
    Map4_MapProgram(Map95_Regs, PrgPage8K(Map95_Prg0), PrgPage8K(Map95_Prg1), PrgLastPage8K(1),
                    PrgLastPage8K(0));
}

static void Map95_WritePatternRegister(uint8_t byData) {
    // An image with pattern RAM has no pattern registers to keep.
    if (C8() == 0) return;
    switch (Map95_Regs & MAP4_SELECT_TARGET) {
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
    switch (Map95_Regs & MAP4_SELECT_TARGET) {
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
    switch (Map4_RegisterKey(wAddr)) {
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
    BOARD_STATE(Map95_Regs);
    BOARD_STATE(Map95_Prg0);
    BOARD_STATE(Map95_Prg1);
    BOARD_STATE(Map95_Chr01);
    BOARD_STATE(Map95_Chr23);
    BOARD_STATE(Map95_Chr4);
    BOARD_STATE(Map95_Chr5);
    BOARD_STATE(Map95_Chr6);
    BOARD_STATE(Map95_Chr7);
    Map95_ApplyProgram();
    Map95_ApplyPattern();
}

}  // namespace ombrix
