// Board 6: one latch picks a 16 KB program bank and an 8 KB bank of board pattern RAM; a
// cycle timer counts up from a value set through $4502/$4503.
#include "mapper/6.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map6_State Map6;

static constexpr StateField Map6_Fields[] = {
    STATE_VALUE(Map6_State, IRQ_Cnt, "Map6_IRQ_Cnt", 0, 0xFFFF),
    STATE_MEMORY(Map6_State, Chr_Ram, "Map6_Chr_Ram"),
    STATE_VALUE(Map6_State, IRQ_Enable, "Map6_IRQ_Enable", 0, 1),
    STATE_VALUE(Map6_State, Pad, "Map6_Pad", 0, 0),
};

// Pattern slots 0-7 on 8 KB bank `bank` (0-3) of the board's RAM, cartridge ROM or not.
static void Map6_PatternRam(uint32_t bank) {
    for (int i = 0; i < 8; ++i) PPUBANK[i] = Map6_Chr_Ram + (bank & 3u) * 0x2000u + i * 0x400u;
}

static void Map6_Write(uint16_t, uint8_t byData) {
    Map6_PatternRam(byData & 3u);
    Board_Prg8000(Board_Mod8((byData >> 1) & 0x1Eu, P8()));
    Board_RefreshPatterns();
}

static void Map6_Apu(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x42FE: Ombrix_Mirroring(byData & 0x10 ? MIRROR_SCREEN_B : MIRROR_SCREEN_A); break;
        case 0x42FF: Ombrix_Mirroring(byData & 0x10 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0x4501: Map6_IRQ_Enable = 0; break;
        case 0x4502: Timer_SetByte(Map6_IRQ_Cnt, 0, byData); break;
        case 0x4503:
            Timer_SetByte(Map6_IRQ_Cnt, 1, byData);
            Map6_IRQ_Enable = 1;
            break;
        default: break;
    }
}

// 133 cycles a line, counting up; it stays enabled, so from 0 it asks again 493 lines later.
static void Map6_HSync() {
    if (!Map6_IRQ_Enable) return;
    Map6_IRQ_Cnt += 133;
    if (Map6_IRQ_Cnt > 0xFFFE) {
        Board_RequestIrq();
        Map6_IRQ_Cnt = 0;
    }
}

void Map6_Init() {
    Board_Install(Map6_Init);
    MapperWrite = Map6_Write;
    MapperApu = Map6_Apu;
    MapperHSync = Map6_HSync;
    // The timer and the board RAM survive a reset of the same board.
    BOARD_STRUCT(Map6, Map6_Fields);
    // Pages 14 and 15 are fixed; a smaller image wraps them like any other page.
    Board_Prg8000(0);
    Board_PrgC000(14);
    if (C8() != 0) {
        Board_ChrPowerOn();
    } else {
        Map6_PatternRam(0);
        Board_RefreshPatterns();
    }
}

}  // namespace ombrix
