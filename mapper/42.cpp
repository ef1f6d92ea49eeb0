// Board 42: the last 32 KB fixed, a switchable program page at $6000, mirroring, and a line
// counter that asks on reaching $D7.
#include "mapper/42.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

uint8_t Map42_IRQ_Enable, Map42_IRQ_Cnt;

namespace {
constexpr uint8_t kTarget = 0xD7;
}  // namespace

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
        Timer_Request();
    }
}

void Map42_Init() {
    Board_Install(Map42_Init);
    MapperWrite = Map42_Write;
    MapperHSync = Map42_HSync;
    // The counter keeps what an earlier run of the board left in it.
    BOARD_STATE(Map42_IRQ_Enable);
    BOARD_STATE(Map42_IRQ_Cnt);
    Board_PrgLast32K();
    SRAMBANK = PrgPage8K(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
