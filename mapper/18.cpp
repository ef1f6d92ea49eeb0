// Board 18: every bank register written as two 4-bit halves on exact addresses, and a 16-bit
// down-counting cycle timer loaded from a latch written four bits at a time.
#include "mapper/18.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map18_State Map18;

static constexpr StateField Map18_Fields[] = {
    STATE_VALUE(Map18_State, IRQ_Cnt, "Map18_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map18_State, IRQ_Latch, "Map18_IRQ_Latch", 0, 0xFFFF),
    STATE_VALUE(Map18_State, Regs, "Map18_Regs", 0, 255),
    STATE_VALUE(Map18_State, IRQ_Enable, "Map18_IRQ_Enable", 0, 1),
};

// The bank register at $x000-$x003 (even address low half, odd high half), or -1.
static int Map18_Register(uint16_t wAddr) {
    if ((wAddr & 0x0FFC) != 0) return -1;
    int pair = (wAddr >> 1) & 1;
    int row = wAddr >> 12;
    if (row == 0x8) return pair;
    if (row == 0x9) return pair ? -1 : 2;
    if (row >= 0xA && row <= 0xD) return 3 + (row - 0xA) * 2 + pair;
    return -1;
}

static void Map18_Apply(int reg) {
    if (reg < 3)
        Board_Prg8K(reg, Map18_Regs[reg]);
    else
        Board_Chr(reg - 3, 1, Map18_Regs[reg]);
}

static void Map18_Write(uint16_t wAddr, uint8_t byData) {
    int reg = Map18_Register(wAddr);
    if (reg >= 0) {
        Timer_SetNibble(Map18_Regs[reg], wAddr & 1, byData);
        Map18_Apply(reg);
        return;
    }
    switch (wAddr) {
        case 0xE000:
        case 0xE001:
        case 0xE002:
        case 0xE003: Timer_SetNibble(Map18_IRQ_Latch, wAddr & 3, byData); break;
        case 0xF000: Map18_IRQ_Cnt = (byData & 1) ? Map18_IRQ_Latch : 0; break;
        case 0xF001: Map18_IRQ_Enable = byData & 1; break;
        case 0xF002:
            switch (byData & 3) {
                case 0: Ombrix_Mirroring(MIRROR_HORIZONTAL); break;
                case 1: Ombrix_Mirroring(MIRROR_VERTICAL); break;
                case 2: Ombrix_Mirroring(MIRROR_SCREEN_A); break;
                default: break;  // 3 leaves the mirroring as it is
            }
            break;
        default: break;
    }
}

// 113 cycles a line down; the line that cannot take a whole step asks and stops the timer.
static void Map18_HSync() {
    if (!Map18_IRQ_Enable) return;
    if (Timer_CountDown<uint16_t>(Map18_IRQ_Cnt, 113)) {
        Map18_IRQ_Enable = 0;
        Board_RequestIrq();
        Map18_IRQ_Cnt = 0;
    }
}

void Map18_Init() {
    Board_Install(Map18_Init);
    MapperWrite = Map18_Write;
    MapperHSync = Map18_HSync;
    for (uint8_t &reg : Map18_Regs) reg = 0;
    Map18_IRQ_Cnt = Map18_IRQ_Latch = 0;
    Map18_IRQ_Enable = 0;
    BOARD_STRUCT(Map18, Map18_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
