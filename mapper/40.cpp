// Board 40: fixed program pages around one switchable page at $C000, program ROM at $6000,
// and a timer that asks once, 37 lines after it is armed.
#include "mapper/40.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

uint8_t Map40_IRQ_Enable;
uint32_t Map40_Line_To_IRQ;

namespace {
constexpr uint32_t kArmedLines = 37;
}  // namespace

static void Map40_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xE000) {
        case 0x8000: Map40_IRQ_Enable = 0; break;
        case 0xA000:
            Map40_IRQ_Enable = 1;
            Map40_Line_To_IRQ = kArmedLines;
            break;
        case 0xE000: ROMBANK2 = PrgPage8K(byData & 7u); break;
        default: break;
    }
}

// Every line while armed. The count runs on past 0 without asking again; it is unsigned, so
// it wraps instead of overflowing on a run of any length.
static void Map40_HSync() {
    if (!Map40_IRQ_Enable) return;
    if (--Map40_Line_To_IRQ == 0) Timer_Request();
}

void Map40_Init() {
    Board_Install(Map40_Init);
    MapperWrite = Map40_Write;
    MapperHSync = Map40_HSync;
    Map40_IRQ_Enable = 0;
    Map40_Line_To_IRQ = 0;
    BOARD_STATE(Map40_IRQ_Enable);
    BOARD_STATE(Map40_Line_To_IRQ);
    // Fixed pages up to 7: a smaller image wraps them.
    SRAMBANK = PrgPage8K(6);
    ROMBANK0 = PrgPage8K(4);
    ROMBANK1 = PrgPage8K(5);
    ROMBANK2 = PrgPage8K(0);
    ROMBANK3 = PrgPage8K(7);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
