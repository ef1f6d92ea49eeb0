// Board 65: 8 KB program windows, 1 KB pattern slots, mirroring and a down-counting cycle
// timer that holds $FFFF after it runs out, all on exact addresses.
#include "mapper/65.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map65_State Map65;

static constexpr StateField Map65_Fields[] = {
    STATE_VALUE(Map65_State, IRQ_Cnt, "Map65_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map65_State, IRQ_Latch, "Map65_IRQ_Latch", 0, 0xFFFF),
    STATE_VALUE(Map65_State, IRQ_Enable, "Map65_IRQ_Enable", 0, 0x80),
    STATE_VALUE(Map65_State, Pad, "Map65_Pad", 0, 0),
};

static void Map65_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xB000 && wAddr <= 0xB007) {
        Board_Chr(wAddr - 0xB000, 1, byData);
        return;
    }
    switch (wAddr) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xC000: Board_Prg8K(2, byData); break;
        case 0x9000: Ombrix_Mirroring(byData & 0x40 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL); break;
        case 0x9003: Map65_IRQ_Enable = byData & 0x80; break;
        case 0x9004: Map65_IRQ_Cnt = Map65_IRQ_Latch; break;
        case 0x9005: Timer_SetByte(Map65_IRQ_Latch, 1, byData); break;
        case 0x9006: Timer_SetByte(Map65_IRQ_Latch, 0, byData); break;
        default: break;
    }
}

// 113 cycles a line down; on running out the timer stops with $FFFF until reloaded.
static void Map65_HSync() {
    if (!Map65_IRQ_Enable) return;
    if (Timer_CountDown(Map65_IRQ_Cnt, 113u)) {
        Map65_IRQ_Enable = 0;
        Map65_IRQ_Cnt = 0xFFFF;
        Board_RequestIrq();
    }
}

void Map65_Init() {
    Board_Install(Map65_Init);
    MapperWrite = Map65_Write;
    MapperHSync = Map65_HSync;
    // The timer keeps what an earlier run of the board left in it.
    BOARD_STRUCT(Map65, Map65_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
