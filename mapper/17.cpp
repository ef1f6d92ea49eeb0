// Board 17: 8 KB program windows, 1 KB pattern slots, mirroring and an up-counting cycle
// timer, all on exact addresses in $4xxx.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

struct Map17_State {
    uint32_t IRQ_Cnt;    // the up-counting timer, 0-$FFFF; asks once past $FF8D
    uint32_t IRQ_Latch;  // the start value: low byte from $4502, the whole of it from $4503
    uint8_t IRQ_Enable;  // 1 while the timer runs
    uint8_t Pad[3];      // unused: no hidden padding
};
static Map17_State Map17;
static uint32_t &Map17_IRQ_Cnt = Map17.IRQ_Cnt;
static uint32_t &Map17_IRQ_Latch = Map17.IRQ_Latch;
static uint8_t &Map17_IRQ_Enable = Map17.IRQ_Enable;

static constexpr StateField Map17_Fields[] = {
    STATE_VALUE(Map17_State, IRQ_Cnt, "Map17_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map17_State, IRQ_Latch, "Map17_IRQ_Latch", 0, 0xFFFF),
    STATE_VALUE(Map17_State, IRQ_Enable, "Map17_IRQ_Enable", 0, 1),
    STATE_VALUE(Map17_State, Pad, "Map17_Pad", 0, 0),
};

static void Map17_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x4504 && wAddr <= 0x4507) {
        Board_Prg8K(wAddr - 0x4504, Board_Mod8(byData, P8()));
        return;
    }
    if (wAddr >= 0x4510 && wAddr <= 0x4517) {
        Board_Chr(wAddr - 0x4510, 1, byData);
        return;
    }
    switch (wAddr) {
        case 0x42FE: Ombrix_Mirroring(byData & 0x10 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A); break;
        case 0x42FF: Ombrix_Mirroring(byData & 0x10 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0x4501: Map17_IRQ_Enable = 0; break;
        case 0x4502: Timer_SetByte(Map17_IRQ_Latch, 0, byData); break;
        case 0x4503:
            // The high byte comes with the write; the latch keeps the whole start value.
            Map17_IRQ_Cnt = byData * 256u + (Map17_IRQ_Latch & 0xFFu);
            Map17_IRQ_Enable = 1;
            Map17_IRQ_Latch = Map17_IRQ_Cnt;
            break;
        default: break;
    }
}

// 113 cycles a line up; a counter past $FF8D before the step asks and stops the timer.
static void Map17_HSync() {
    if (!Map17_IRQ_Enable) return;
    if (Map17_IRQ_Cnt > 0xFF8D) {
        Map17_IRQ_Enable = 0;
        Board_RequestIrq();
        Map17_IRQ_Cnt = 0;
    } else {
        Map17_IRQ_Cnt += 113;
    }
}

void Map17_Init() {
    Board_Install(Map17_Init);
    MapperApu = Map17_Apu;
    MapperHSync = Map17_HSync;
    Map17_IRQ_Enable = 0;
    Map17_IRQ_Cnt = Map17_IRQ_Latch = 0;
    BOARD_STRUCT(Map17, Map17_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
