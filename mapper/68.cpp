// Board 68: 2 KB pattern banks, a 16 KB program bank, and name tables that can come from pattern
// ROM.
#include "mapper/board.h"

namespace ombrix {

struct Map68_State {
    // [0] name tables from pattern ROM (0/1); [1] mirroring selector (0-3);
    // [2] name-table page A; [3] name-table page B (both counted from pattern page 128).
    uint8_t Regs[4];
};
static Map68_State Map68;
static uint8_t (&Map68_Regs)[4] = Map68.Regs;

static constexpr StateField Map68_Fields[] = {
    STATE_VALUE(Map68_State, Regs, "Map68_Regs", 0, 255),
};

// The mirroring selector indexes the four arrangements (and is a mode of Ombrix_Mirroring):
// past 3 it would read beyond them. The pages take any byte; the source is only tested
// against 0.
static const char *Map68_Check(const void *candidate) {
    return static_cast<const Map68_State *>(candidate)->Regs[1] > 3 ? "Map68_Regs" : nullptr;
}

// Which of the pages A (0) and B (1) each name table shows, by the mirroring selector.
constexpr int kMap68_Arrangement[4][4] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};

// $8000, $9000, $A000, $B000: the 2 KB unit for slots 0-1, 2-3, 4-5, 6-7. By unit, and the
// doubled unit kept in 8 bits: a unit of 128 or more on a large image loses its high bit.
static void Map68_WritePattern(int slot, uint8_t byData) {
    Board_Chr(slot, 2, (Board_Mod(byData, 4 * C8()) * 2) & 0xFE);
}

// Points the name tables where Map68_Regs says: PPU memory by mode, or pattern ROM pages.
static void Map68_SyncMirror() {
    if (Map68_Regs[0] == 0) {
        Ombrix_Mirroring(Map68_Regs[1]);
        return;
    }
    // Without pattern ROM there is nothing to point the name tables at: they stay in PPURAM.
    if (VROM == nullptr || C1() == 0) return;
    // Pages past the end of pattern ROM wrap inside it, like every other pattern page. The
    // name tables are not pattern slots, so the decoded cache has nothing to refresh.
    uint8_t *page[2] = {ChrPage1K(128u + Map68_Regs[2]), ChrPage1K(128u + Map68_Regs[3])};
    for (int i = 0; i < 4; ++i) PPUBANK[8 + i] = page[kMap68_Arrangement[Map68_Regs[1]][i]];
}

static void Map68_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Map68_WritePattern(0, byData); break;
        case 0x9000: Map68_WritePattern(2, byData); break;
        case 0xA000: Map68_WritePattern(4, byData); break;
        case 0xB000: Map68_WritePattern(6, byData); break;
        case 0xC000:
            Map68_Regs[2] = byData;
            Map68_SyncMirror();
            break;
        case 0xD000:
            Map68_Regs[3] = byData;
            Map68_SyncMirror();
            break;
        case 0xE000:
            Map68_Regs[0] = (byData >> 4) & 1;
            Map68_Regs[1] = byData & 3;
            Map68_SyncMirror();
            break;
        case 0xF000:
            // By unit, cut to 8 bits like board 2's latch.
            Board_Prg8000((Board_Mod(byData, P16()) * 2) & 0xFE);
            break;
        default: break;
    }
}

void Map68_Init() {
    Board_Install(Map68_Init);
    MapperWrite = Map68_Write;
    for (uint8_t &reg : Map68_Regs) reg = 0;
    BOARD_STRUCT_CHECKED(Map68, Map68_Fields, Map68_Check);
    Board_PrgFirstLast();
}

}  // namespace ombrix
