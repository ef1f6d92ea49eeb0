// Board 117: 8 KB program windows, 1 KB pattern slots, and an interrupt on a chosen line once
// per arming.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

struct Map117_State {
    uint8_t IRQ_Line;     // the line that asks
    uint8_t IRQ_Enable1;  // the arming: the line written, 0 once it has asked
    uint8_t IRQ_Enable2;  // 1: requests allowed ($E000 bit 0)
};
static Map117_State Map117;
static uint8_t &Map117_IRQ_Line = Map117.IRQ_Line;
static uint8_t &Map117_IRQ_Enable1 = Map117.IRQ_Enable1;
static uint8_t &Map117_IRQ_Enable2 = Map117.IRQ_Enable2;

static constexpr StateField Map117_Fields[] = {
    STATE_VALUE(Map117_State, IRQ_Line, "Map117_IRQ_Line", 0, 255),
    STATE_VALUE(Map117_State, IRQ_Enable1, "Map117_IRQ_Enable1", 0, 255),
    STATE_VALUE(Map117_State, IRQ_Enable2, "Map117_IRQ_Enable2", 0, 1),
};

static void Map117_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xA000 && wAddr <= 0xA007) {
        Board_Chr(wAddr & 7, 1, byData);
        return;
    }
    switch (wAddr) {
        case 0x8000:
        case 0x8001:
        case 0x8002: Board_Prg8K(wAddr & 3, Board_Mod8(byData, P8())); break;
        case 0xC001:
        case 0xC002:
        case 0xC003:
            // The line written is also the arming: line 0 disarms.
            Map117_IRQ_Line = Map117_IRQ_Enable1 = byData;
            break;
        case 0xE000: Map117_IRQ_Enable2 = byData & 1; break;
        default: break;
    }
}

// Every line: the armed target line asks once. Lines above 255 never match.
static void Map117_HSync() {
    if (!Map117_IRQ_Enable1 || !Map117_IRQ_Enable2) return;
    if (PPU_Scanline == Map117_IRQ_Line) {
        Board_RequestIrq();
        Map117_IRQ_Enable1 = 0;
    }
}

void Map117_Init() {
    Board_Install(Map117_Init);
    MapperWrite = Map117_Write;
    MapperHSync = Map117_HSync;
    Map117_IRQ_Line = 0;
    Map117_IRQ_Enable1 = 0;
    Map117_IRQ_Enable2 = 1;
    BOARD_STRUCT(Map117, Map117_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
