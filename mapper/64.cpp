// Board 64: a selected register file of 1 KB and 2 KB pattern banks and three program banks.
#include "mapper/board.h"

namespace ombrix {

struct Map64_State {
    uint8_t Cmd;  // register number selected by $8000 (bits 0-3)
    uint8_t Prg;  // program layout bit (bit 6 of the $8000 value)
    uint8_t Chr;  // pattern layout bit (bit 7 of the $8000 value)
};
static Map64_State Map64;
static uint8_t &Map64_Cmd = Map64.Cmd;
static uint8_t &Map64_Prg = Map64.Prg;
static uint8_t &Map64_Chr = Map64.Chr;

static constexpr StateField Map64_Fields[] = {
    STATE_VALUE(Map64_State, Cmd, "Map64_Cmd", 0, 15),
    STATE_VALUE(Map64_State, Prg, "Map64_Prg", 0, 1),
    STATE_VALUE(Map64_State, Chr, "Map64_Chr", 0, 1),
};

// Pattern registers 0-5 and 8-9: first slot and page count, by the pattern layout bit.
struct Map64_PatternTarget {
    int slot[2];
    int pages;
};
constexpr Map64_PatternTarget kMap64_Pattern[10] = {
    {{0, 4}, 2}, {{2, 6}, 2}, {{4, 0}, 1}, {{5, 1}, 1}, {{6, 2}, 1},
    {{7, 3}, 1}, {{0, 0}, 0}, {{0, 0}, 0}, {{1, 1}, 1}, {{3, 3}, 1},
};

// Program registers 6, 7 and 15: the window each feeds, by the program layout bit.
static int Map64_ProgramWindow(uint8_t byCmd) {
    switch (byCmd) {
        case 6: return Map64_Prg ? 1 : 0;
        case 7: return Map64_Prg ? 2 : 1;
        case 15: return Map64_Prg ? 0 : 2;
        default: return -1;
    }
}

// The 8-bit pages are v itself: below 256, so the wrap alone reduces them.
static void Map64_WriteData(uint8_t byData) {
    if (Map64_Cmd < 10 && kMap64_Pattern[Map64_Cmd].pages != 0) {
        const Map64_PatternTarget &target = kMap64_Pattern[Map64_Cmd];
        Board_Chr(target.slot[Map64_Chr ? 1 : 0], target.pages, byData);
    } else if (int window = Map64_ProgramWindow(Map64_Cmd); window >= 0) {
        Board_Prg8K(window, byData);
    }
    // Registers 10-14 are not wired.
}

static void Map64_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000) {
        Map64_Cmd = byData & 0x0F;
        Map64_Prg = (byData >> 6) & 1;
        Map64_Chr = byData >> 7;
    } else if (wAddr == 0x8001) {
        Map64_WriteData(byData);
    } else if ((wAddr & 0xF000) == 0xA000) {
        Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
    }
}

void Map64_Init() {
    Board_Install(Map64_Init);
    MapperWrite = Map64_Write;
    Map64_Cmd = 0;
    Map64_Prg = 0;
    Map64_Chr = 0;
    BOARD_STRUCT(Map64, Map64_Fields);
    for (int w = 0; w < 4; ++w) Board_PrgLast8K(w, 0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
