// Board 117: 8 KB program windows, 1 KB pattern slots, and an interrupt on a chosen line once
// per arming.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

uint8_t Map117_IRQ_Line, Map117_IRQ_Enable1, Map117_IRQ_Enable2;

static void Map117_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xA000 && wAddr <= 0xA007) {
        Mapper_Chr(wAddr & 7, 1, byData);
        return;
    }
    switch (wAddr) {
        case 0x8000:
        case 0x8001:
        case 0x8002: Board_Prg8K(wAddr & 3, Mapper_Mod8(byData, P8())); break;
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
        Timer_Request();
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
    BOARD_STATE(Map117_IRQ_Line);
    BOARD_STATE(Map117_IRQ_Enable1);
    BOARD_STATE(Map117_IRQ_Enable2);
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
