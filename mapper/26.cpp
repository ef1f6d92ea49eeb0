// Board 26 (Konami VRC6 with A0 and A1 swapped): board 24's registers, a 16 KB program
// register, its own mirroring codes and a one-shot up-counter.
#include "mapper/26.h"
#include "mapper/vrc.h"

namespace ombrix {

Map26_State Map26;

static constexpr StateField Map26_Fields[] = {
    STATE_VALUE(Map26_State, Irq.Enable, "Map26_IRQ_Enable", 0, 3),
    STATE_VALUE(Map26_State, Irq.Cnt, "Map26_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map26_State, Irq.Latch, "Map26_IRQ_Latch", 0, 255),
};

// Mirroring by (value AND $7F); other values leave it.
static void Map26_Mirroring(uint8_t byData) {
    switch (byData & 0x7F) {
        case 0x08:
        case 0x2C: Ombrix_Mirroring(MIRROR_SCREEN_B); break;
        case 0x20: Ombrix_Mirroring(MIRROR_VERTICAL); break;
        case 0x24: Ombrix_Mirroring(MIRROR_HORIZONTAL); break;
        case 0x28: Ombrix_Mirroring(MIRROR_SCREEN_A); break;
        default: break;
    }
}

static void Map26_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Board_Prg8000(Board_Mod8((byData & 0x7Fu) * 2, P8())); return;
        case 0xB003: Map26_Mirroring(byData); return;
        case 0xC000:
            Board_Prg8K(2, byData);
            Board_RefreshPatterns();
            return;
        case 0xF000: Map26_IRQ_Latch = byData; return;
        case 0xF001: Map26_IRQ_Enable = byData & 1; return;
        case 0xF002: Vrc_Control(Map26.Irq, byData); return;
        default: break;
    }
    // A0 and A1 are crossed: $x001 is the third slot of the group, $x002 the second.
    if (wAddr >= 0xD000 && wAddr < 0xF000 && (wAddr & 0x0FFC) == 0) {
        static const int kSlot[4] = {0, 2, 1, 3};
        Vrc_Chr(((wAddr >> 12) - 0xD) * 4 + kSlot[wAddr & 3], byData);
    }
}

// Counts while either low bit is set; 0xFE or 0xFF requests, reloads and stops.
static void Map26_HSync() {
    if ((Map26_IRQ_Enable & 3) == 0) return;
    if (Map26_IRQ_Cnt >= 0xFE) {
        Map26_IRQ_Enable = 0;
        Map26_IRQ_Cnt = Map26_IRQ_Latch;
        Board_RequestIrq();
    } else {
        ++Map26_IRQ_Cnt;
    }
}

void Map26_Init() {
    Board_Install(Map26_Init);
    MapperWrite = Map26_Write;
    MapperHSync = Map26_HSync;
    // The latch keeps its value.
    Map26_IRQ_Enable = Map26_IRQ_Cnt = 0;
    BOARD_STRUCT(Map26, Map26_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
