// Board 51: a 128 KB block with four program layouts, one of them also banking $6000-$7FFF.
#include "mapper/board.h"

namespace ombrix {

struct Map51_State {
    uint32_t Mode;  // layout 0-3
    uint32_t Bank;  // first page of the 128 KB block: (value AND $0F) x 4
};
static Map51_State Map51;
static uint32_t &Map51_Mode = Map51.Mode;
static uint32_t &Map51_Bank = Map51.Bank;

// The layouts OR their pages into the block's, so any block up to 60 stays within the 64 pages
// the board selects.
static constexpr StateField Map51_Fields[] = {
    STATE_VALUE(Map51_State, Mode, "Map51_Mode", 0, 3),
    STATE_VALUE(Map51_State, Bank, "Map51_Bank", 0, 60),
};

namespace {

struct Map51_Layout {
    int mirroring;
    uint32_t sram, prg[4];  // bits OR-ed into the block's first page
};

constexpr Map51_Layout kLayouts[4] = {
    {MIRROR_VERTICAL, 0x2F, {0x0, 0x1, 0xE, 0xF}},
    {MIRROR_VERTICAL, 0x23, {0x0, 0x1, 0x2, 0x3}},
    {MIRROR_VERTICAL, 0x2F, {0x2, 0x3, 0xE, 0xF}},
    {MIRROR_HORIZONTAL, 0x23, {0x0, 0x1, 0x2, 0x3}},
};

}  // namespace

static void Map51_Set_CPU_Banks() {
    const Map51_Layout &l = kLayouts[Map51_Mode & 3];
    // Reads of $6000-$7FFF see this page only on images without the battery flag.
    SRAMBANK = PrgPage8K(Map51_Bank | l.sram);
    for (int w = 0; w < 4; ++w) Board_Prg8K(w, Map51_Bank | l.prg[w]);
    Ombrix_Mirroring(l.mirroring);
}

static void Map51_Sram(uint16_t, uint8_t byData) {
    Map51_Mode = ((byData >> 1) & 1) | ((byData >> 3) & 2);
    Map51_Set_CPU_Banks();
}

static void Map51_Write(uint16_t wAddr, uint8_t byData) {
    Map51_Bank = (byData & 0x0Fu) << 2;
    if (wAddr >= 0xC000 && wAddr < 0xE000) Map51_Mode = ((byData >> 3) & 2) | (Map51_Mode & 1);
    Map51_Set_CPU_Banks();
}

// Needs a loaded image; layout 1 of block 0, pattern RAM whatever the header holds.
void Map51_Init() {
    Board_Install(Map51_Init);
    MapperSram = Map51_Sram;
    MapperWrite = Map51_Write;
    Map51_Bank = 0;
    Map51_Mode = 1;
    BOARD_STRUCT(Map51, Map51_Fields);
    Map51_Set_CPU_Banks();
    Board_ChrRam(0, 8, 0);
}

}  // namespace ombrix
