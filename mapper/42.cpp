// Board 42: the last 32 KB fixed, a switchable program page at $6000, mirroring, and a line
// counter that asks on reaching $D7.
#include "mapper/42.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map42_State Map42;

namespace {
constexpr uint8_t kTarget = 0xD7;
}  // namespace

static constexpr StateField Map42_Fields[] = {
    STATE_VALUE(Map42_State, IRQ_Enable, "Map42_IRQ_Enable", 0, 1),
    STATE_VALUE(Map42_State, IRQ_Cnt, "Map42_IRQ_Cnt", 0, kTarget),
};

static void Map42_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xE003) {
        case 0xE000: SRAMBANK = PrgPage8K(byData & 0x0Fu); break;
        case 0xE001: Ombrix_Mirroring(byData & 0x08 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0xE002:
            if (byData & 0x02) {
                Map42_IRQ_Enable = 1;
            } else {
                Map42_IRQ_Enable = 0;
                Map42_IRQ_Cnt = 0;
            }
            break;
        default: break;
    }
}

// Every line while enabled. A counter already at $D7 when enabled again asks on the next line.
static void Map42_HSync() {
    if (!Map42_IRQ_Enable) return;
    if (Map42_IRQ_Cnt < kTarget) ++Map42_IRQ_Cnt;
    if (Map42_IRQ_Cnt == kTarget) {
        Map42_IRQ_Enable = 0;
        Board_RequestIrq();
    }
}

void Map42_Init() {
    Board_Install(Map42_Init);
    MapperWrite = Map42_Write;
    MapperHSync = Map42_HSync;
    // The counter keeps what an earlier run of the board left in it.
    BOARD_STRUCT(Map42, Map42_Fields);
    Board_PrgLast32K();
    SRAMBANK = PrgPage8K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
