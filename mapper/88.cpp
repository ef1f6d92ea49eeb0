// Board 88: a selected register file whose 1 KB pattern banks reach into the upper 64 KB.
#include "mapper/88.h"
#include "mapper/board.h"

namespace ombrix {

// Not set by the init: a game's first data write after a reset uses whatever number the
// previous run selected last.
struct Map88_State {
    uint8_t Regs;  // register number selected by $8000 (its low 3 bits count)
};
static Map88_State Map88;
static uint8_t &Map88_Regs = Map88.Regs;

static constexpr StateField Map88_Fields[] = {
    STATE_VALUE(Map88_State, Regs, "Map88_Regs", 0, 255),
};

// The 2 KB banks come from the lower 64 KB of pattern ROM, the 1 KB banks from the upper.
// Every page wraps into the image on its own, with no 8-bit cut on this board.
static void Map88_WriteData(uint8_t byData) {
    switch (Map88_Regs & 7) {
        case 0: Board_Chr(0, 2, byData & 0xFEu); break;
        case 1: Board_Chr(2, 2, byData & 0xFEu); break;
        case 2: Board_Chr(4, 1, byData + 64u); break;
        case 3: Board_Chr(5, 1, byData + 64u); break;
        case 4: Board_Chr(6, 1, byData + 64u); break;
        case 5: Board_Chr(7, 1, byData + 64u); break;
        case 6: Board_Prg8K(0, byData); break;
        case 7: Board_Prg8K(1, byData); break;
    }
}

static void Map88_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Map88_Regs = byData; break;
        case 0x8001: Map88_WriteData(byData); break;
        case 0xC000: Ombrix_Mirroring(byData == 0 ? MIRROR_SCREEN_A : MIRROR_SCREEN_B); break;
        default: break;
    }
}

void Map88_ClearCarriedState() { Map88_Regs = 0; }

void Map88_Init() {
    Board_Install(Map88_Init);
    MapperWrite = Map88_Write;
    BOARD_STRUCT(Map88, Map88_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
