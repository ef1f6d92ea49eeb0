// Board 6: one latch picks a 16 KB program bank and an 8 KB bank of board pattern RAM; a
// cycle timer counts up from a value set through $4502/$4503.
#include "mapper/6.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

uint8_t Map6_Chr_Ram[0x8000];
uint32_t Map6_IRQ_Cnt;
uint8_t Map6_IRQ_Enable;

// Pattern slots 0-7 on 8 KB bank `bank` (0-3) of the board's RAM, cartridge ROM or not.
static void Map6_PatternRam(uint32_t bank) {
    for (int i = 0; i < 8; ++i) PPUBANK[i] = Map6_Chr_Ram + (bank & 3u) * 0x2000u + i * 0x400u;
}

static void Map6_Write(uint16_t, uint8_t byData) {
    Map6_PatternRam(byData & 3u);
    uint32_t p = Mapper_Mod8((byData >> 1) & 0x1Eu, P8());
    ROMBANK0 = PrgPage8K(p);
    ROMBANK1 = PrgPage8K(p + 1);
    Ombrix_SetupChr();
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
        Timer_Request();
        Map6_IRQ_Cnt = 0;
    }
}

void Map6_Init() {
    Board_Install(Map6_Init);
    MapperWrite = Map6_Write;
    MapperApu = Map6_Apu;
    MapperHSync = Map6_HSync;
    // The timer and the board RAM survive a reset of the same board.
    BOARD_STATE(Map6_IRQ_Cnt);
    BOARD_STATE(Map6_IRQ_Enable);
    BOARD_MEMORY(Map6_Chr_Ram);
    // Pages 14 and 15 are fixed; a smaller image wraps them like any other page.
    Mapper_Prg8000(0);
    Mapper_PrgC000(14);
    if (C8() != 0) {
        Mapper_ChrPowerOn();
    } else {
        Map6_PatternRam(0);
        Ombrix_SetupChr();
    }
}

}  // namespace ombrix
