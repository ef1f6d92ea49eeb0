// Board 16: 1 KB pattern slots, a 16 KB program bank, mirroring and a down-counting cycle
// timer, all on (address AND $0F) in $6000-$7FFF and $8000-$FFFF alike.
#include "mapper/16.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map16_State Map16;

static constexpr StateField Map16_Fields[] = {
    STATE_VALUE(Map16_State, IRQ_Cnt, "Map16_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map16_State, IRQ_Latch, "Map16_IRQ_Latch", 0, 0xFFFF),
    STATE_VALUE(Map16_State, IRQ_Enable, "Map16_IRQ_Enable", 0, 1),
    STATE_VALUE(Map16_State, Pad, "Map16_Pad", 0, 0),
};

namespace {
// Value AND 3 to mirroring mode.
constexpr int kMirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                               MIRROR_SCREEN_B};
}  // namespace

static void Map16_Write(uint16_t wAddr, uint8_t byData) {
    unsigned reg = wAddr & 0x0Fu;
    if (reg < 8) {
        Board_Chr(static_cast<int>(reg), 1, byData);
        return;
    }
    switch (reg) {
        case 8: Board_Prg8000(Board_Mod8((byData & 0x7Fu) * 2u, P8())); break;
        case 9: Ombrix_Mirroring(kMirroring[byData & 3]); break;
        case 10:
            Map16_IRQ_Enable = byData & 1;
            Map16_IRQ_Cnt = Map16_IRQ_Latch;
            break;
        case 11: Timer_SetByte(Map16_IRQ_Latch, 0, byData); break;
        case 12: Timer_SetByte(Map16_IRQ_Latch, 1, byData); break;
        default: break;
    }
}

// 114 cycles a line down; the line that cannot take a whole step asks and stops the timer.
static void Map16_HSync() {
    if (!Map16_IRQ_Enable) return;
    if (Timer_CountDown(Map16_IRQ_Cnt, 114u)) {
        Map16_IRQ_Enable = 0;
        Board_RequestIrq();
        Map16_IRQ_Cnt = 0;
    }
}

void Map16_Init() {
    Board_Install(Map16_Init);
    MapperWrite = Map16_Write;
    MapperSram = Map16_Write;
    MapperHSync = Map16_HSync;
    Map16_IRQ_Enable = 0;
    Map16_IRQ_Cnt = Map16_IRQ_Latch = 0;
    BOARD_STRUCT(Map16, Map16_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
