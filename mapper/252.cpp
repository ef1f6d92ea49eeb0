// Board 252: two 8 KB program windows, 1 KB pattern slots written as 4-bit halves, and a line
// counter whose request stands until it is acknowledged.
#include "mapper/252.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map252_State Map252;

namespace {
constexpr uint8_t kCounting = 0x02;  // enable bit 1: the counter runs
constexpr uint8_t kRearm = 0x01;     // enable bit 0: it runs again after a request
}  // namespace

static constexpr StateField Map252_Fields[] = {
    STATE_VALUE(Map252_State, Reg, "Map252_Reg", 0, 255),
    STATE_VALUE(Map252_State, IRQ_Enable, "Map252_IRQ_Enable", 0, kCounting | kRearm),
    STATE_VALUE(Map252_State, IRQ_Counter, "Map252_IRQ_Counter", 0, 255),
    STATE_VALUE(Map252_State, IRQ_Latch, "Map252_IRQ_Latch", 0, 255),
    STATE_VALUE(Map252_State, IRQ_Occur, "Map252_IRQ_Occur", 0, 255),
};

static void Map252_Write(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xF000) == 0x8000) {
        Board_Prg8K(0, byData);
        return;
    }
    if ((wAddr & 0xF000) == 0xA000) {
        Board_Prg8K(1, byData);
        return;
    }
    uint16_t key = wAddr & 0xF00C;
    if (key >= 0xB000 && key <= 0xE00C) {
        // Slot k: low half at $B000 + $1000 x (k >> 1) + 8 x (k AND 1), high half 4 above.
        int k = ((key - 0xB000) >> 12) * 2 + ((key >> 3) & 1);
        Timer_SetNibble(Map252_Reg[k], (key >> 2) & 1, byData);
        Board_Chr(k, 1, Map252_Reg[k]);
        return;
    }
    switch (key) {
        case 0xF000:
        case 0xF004:
            Timer_SetNibble(Map252_IRQ_Latch, (key >> 2) & 1, byData);
            Map252_IRQ_Occur = 0;
            break;
        case 0xF008:
            Map252_IRQ_Enable = byData & 3;
            Map252_IRQ_Occur = 0;
            if (byData & kCounting) Map252_IRQ_Counter = Map252_IRQ_Latch;
            break;
        case 0xF00C:
            // Acknowledge: the counter runs on only if bit 0 asked for it.
            Map252_IRQ_Enable = (Map252_IRQ_Enable & kRearm) ? 3 : 0;
            Map252_IRQ_Occur = 0;
            break;
        default: break;
    }
}

// Every line: up to $FF; the line that finds $FF reloads and asks, and the request is made
// again on every later line until acknowledged.
static void Map252_HSync() {
    if (Map252_IRQ_Enable & kCounting) {
        if (Map252_IRQ_Counter == 0xFF) {
            Map252_IRQ_Occur = 0xFF;
            Map252_IRQ_Enable = (Map252_IRQ_Enable & kRearm) ? 3 : 0;
            Map252_IRQ_Counter = Map252_IRQ_Latch;
            Board_RequestIrq();
            return;
        }
        ++Map252_IRQ_Counter;
    }
    if (Map252_IRQ_Occur) Board_RequestIrq();
}

void Map252_Init() {
    Board_Install(Map252_Init);
    MapperWrite = Map252_Write;
    MapperHSync = Map252_HSync;
    for (int i = 0; i < 9; ++i) Map252_Reg[i] = static_cast<uint8_t>(i);
    Map252_IRQ_Enable = Map252_IRQ_Counter = Map252_IRQ_Latch = Map252_IRQ_Occur = 0;
    BOARD_STRUCT(Map252, Map252_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
