// Board 69: a command register at $8000 and its parameter at $A000 reach the program windows,
// pattern slots, mirroring and a down-counting cycle timer that keeps asking once run out.
#include "mapper/69.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map69_State Map69;

static constexpr StateField Map69_Fields[] = {
    STATE_VALUE(Map69_State, IRQ_Cnt, "Map69_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map69_State, IRQ_Enable, "Map69_IRQ_Enable", 0, 255),
    STATE_VALUE(Map69_State, Regs, "Map69_Regs", 0, 15),
    STATE_VALUE(Map69_State, Pad, "Map69_Pad", 0, 0),
};

namespace {
constexpr int kMirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                               MIRROR_SCREEN_B};
}  // namespace

static void Map69_Command(uint8_t byData) {
    if (Map69_Regs < 8) {
        Board_Chr(Map69_Regs, 1, byData);
        return;
    }
    switch (Map69_Regs) {
        case 9:
        case 10:
        case 11: Board_Prg8K(Map69_Regs - 9, Board_Mod8(byData, P8())); break;
        case 12: Ombrix_Mirroring(kMirroring[byData & 3]); break;
        case 13: Map69_IRQ_Enable = byData; break;
        case 14: Timer_SetByte(Map69_IRQ_Cnt, 0, byData); break;
        case 15: Timer_SetByte(Map69_IRQ_Cnt, 1, byData); break;
        default: break;  // 8: work RAM control, not emulated
    }
}

static void Map69_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000)
        Map69_Regs = byData & 0x0F;
    else if (wAddr == 0xA000)
        Map69_Command(byData);
}

// 113 cycles a line down; once run out it stays enabled at 0 and asks on every line.
static void Map69_HSync() {
    if (!Map69_IRQ_Enable) return;
    if (Timer_CountDown(Map69_IRQ_Cnt, 113u)) {
        Board_RequestIrq();
        Map69_IRQ_Cnt = 0;
    }
}

void Map69_Init() {
    Board_Install(Map69_Init);
    MapperWrite = Map69_Write;
    MapperHSync = Map69_HSync;
    Map69_IRQ_Enable = 0;
    Map69_IRQ_Cnt = 0;
    // The command survives a reset of the same board.
    BOARD_STRUCT(Map69, Map69_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
