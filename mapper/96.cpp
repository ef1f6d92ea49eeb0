// Board 96: 32 KB program banks and pattern RAM whose outer half is chosen by the bank latch.
#include <cstring>
#include "mapper/board.h"

namespace ombrix {

struct Map96_State {
    uint8_t Reg[2];  // [0] outer pattern-RAM half (0-1), [1] inner 4 KB bank (0-3)
    // Pattern RAM pages 8-31. The console's picture memory has 16 pages, and only 0-7 are
    // free for patterns: 8-11 are the name tables and 12-15 the $3000-$3FFF view, which every
    // name-table write repeats into and which holds the palette bytes. Tiles kept there would
    // be overwritten as the game draws its screen, so the board carries every page above 7.
    uint8_t Chr_Ram[24 * 0x400];
};
static Map96_State Map96;
static auto &Map96_Reg = Map96.Reg;
static auto &Map96_Chr_Ram = Map96.Chr_Ram;

static constexpr StateField Map96_Fields[] = {
    STATE_VALUE(Map96_State, Reg, "Map96_Reg", 0, 3),
    STATE_MEMORY(Map96_State, Chr_Ram, "Map96_Chr_Ram"),
};

// A candidate's outer half beyond its one bit: the field's name, or null. The inner bank beside
// it reaches 3, so the field's range cannot say it.
static const char *Map96_Check(const void *candidate) {
    const auto *c = static_cast<const Map96_State *>(candidate);
    return c->Reg[0] <= 1 ? nullptr : "Map96_Reg";
}

// Pattern RAM page n (0-31): 0-7 the console's picture memory, 8-31 the board's own.
static uint8_t *Map96_Page(uint32_t n) {
    n &= 31;
    return n < 8 ? PpuRamPage1K(n) : Map96_Chr_Ram + (n - 8) * 0x400;
}

static void Map96_Set_Banks() {
    uint32_t inner = 4 * (4 * Map96_Reg[0] + Map96_Reg[1]);
    uint32_t fixed = 4 * (4 * Map96_Reg[0] + 3);
    for (int i = 0; i < 4; ++i) {
        PPUBANK[i] = Map96_Page(inner + i);
        PPUBANK[4 + i] = Map96_Page(fixed + i);
    }
    Board_RefreshPatterns();
}

static void Map96_Write(uint16_t, uint8_t byData) {
    Map96_Reg[0] = (byData >> 2) & 1;
    Board_Prg32K(4 * (byData & 3));
    Map96_Set_Banks();
}

// Name-table fetches pick the inner bank. The renderer reports pattern rows only, so in this
// system the inner bank stays where the init put it.
static void Map96_PPU(uint16_t wAddr) {
    if ((wAddr & 0xF000) != 0x2000) return;
    Map96_Reg[1] = (wAddr >> 8) & 3;
    Map96_Set_Banks();
}

// Needs a loaded image; the first 32 KB, pattern RAM pages 0-3 and 12-15, one screen.
void Map96_Init() {
    Board_Install(Map96_Init);
    MapperWrite = Map96_Write;
    MapperPPU = Map96_PPU;
    // The renderer reports pattern rows only, none of which this hook acts on.
    static constexpr uint8_t kNoTiles[2][256] = {};
    Mapper_WatchFetches(Map96_PPU, kNoTiles);
    Map96_Reg[0] = Map96_Reg[1] = 0;
    std::memset(Map96_Chr_Ram, 0, sizeof Map96_Chr_Ram);
    BOARD_STRUCT_CHECKED(Map96, Map96_Fields, Map96_Check);
    Board_Prg32K(0);
    Map96_Set_Banks();
    Ombrix_Mirroring(MIRROR_SCREEN_A);
}

}  // namespace ombrix
