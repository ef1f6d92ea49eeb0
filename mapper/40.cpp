// Board 40: fixed program pages around one switchable page at $C000, program ROM at $6000,
// and a timer that asks once, 37 lines after it is armed.
#include "mapper/40.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map40_State Map40;

// The count wraps on a long enough run, so every value is one the board reaches.
static constexpr StateField Map40_Fields[] = {
    STATE_VALUE(Map40_State, Line_To_IRQ, "Map40_Line_To_IRQ", 0, 0xFFFFFFFF),
    STATE_VALUE(Map40_State, IRQ_Enable, "Map40_IRQ_Enable", 0, 1),
    STATE_VALUE(Map40_State, Pad, "Map40_Pad", 0, 0),
};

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
        case 0xE000: Board_Prg8K(2, byData & 7u); break;
        default: break;
    }
}

// Every line while armed. The count runs on past 0 without asking again; it is unsigned, so
// it wraps instead of overflowing on a run of any length.
static void Map40_HSync() {
    if (!Map40_IRQ_Enable) return;
    if (--Map40_Line_To_IRQ == 0) Board_RequestIrq();
}

void Map40_Init() {
    Board_Install(Map40_Init);
    MapperWrite = Map40_Write;
    MapperHSync = Map40_HSync;
    Map40_IRQ_Enable = 0;
    Map40_Line_To_IRQ = 0;
    BOARD_STRUCT(Map40, Map40_Fields);
    // Fixed pages up to 7: a smaller image wraps them.
    SRAMBANK = PrgPage8K(6);
    Board_Prg8000(4);
    Board_Prg8K(2, 0);
    Board_Prg8K(3, 7);
    Board_ChrPowerOn();
}

}  // namespace ombrix
