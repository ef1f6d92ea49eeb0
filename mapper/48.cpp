// Board 48: 8 KB program windows, 2 KB and 1 KB pattern banks, mirroring that $E000 takes
// over from $8000, and a counter of visible rendered lines.
#include "mapper/48.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map48_State Map48;

static constexpr StateField Map48_Fields[] = {
    STATE_VALUE(Map48_State, IRQ_Enable, "Map48_IRQ_Enable", 0, 1),
    STATE_VALUE(Map48_State, IRQ_Cnt, "Map48_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map48_State, Regs, "Map48_Regs", 0, 1),
};

static void Map48_Mirroring(uint8_t byData) {
    Ombrix_Mirroring(byData & 0x40 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map48_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000:
            Board_Prg8K(0, byData);
            if (Map48_Regs == 0) Map48_Mirroring(byData);
            break;
        case 0x8001: Board_Prg8K(1, byData); break;
        case 0x8002:
        case 0x8003: Board_Chr((wAddr & 1) * 2, 2, byData * 2u); break;
        case 0xA000:
        case 0xA001:
        case 0xA002:
        case 0xA003:
            // The 1 KB banks take the value doubled, like the 2 KB ones.
            Board_Chr(4 + (wAddr & 3), 1, byData * 2u);
            break;
        case 0xC000: Map48_IRQ_Cnt = byData; break;
        case 0xC001: Map48_IRQ_Enable = byData & 1; break;
        case 0xE000:
            Map48_Mirroring(byData);
            Map48_Regs = 1;
            break;
        default: break;
    }
}

// Counted lines only: up to $FF, and the line that finds $FF asks and stops the counter.
static void Map48_HSync() {
    if (!Map48_IRQ_Enable || !Board_CountedLine()) return;
    if (Map48_IRQ_Cnt == 0xFF) {
        Map48_IRQ_Enable = 0;
        Board_RequestIrq();
    } else {
        ++Map48_IRQ_Cnt;
    }
}

void Map48_Init() {
    Board_Install(Map48_Init);
    MapperWrite = Map48_Write;
    MapperHSync = Map48_HSync;
    Map48_IRQ_Enable = Map48_IRQ_Cnt = 0;
    Map48_Regs = 0;
    BOARD_STRUCT(Map48, Map48_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
