// Board 24 (Konami VRC6): a 16 KB and an 8 KB program register, whole 1 KB pattern registers
// and a free-running scanline up-counter, at exact addresses.
#include "mapper/24.h"
#include "mapper/vrc.h"

namespace ombrix {

Map24_State Map24;

static constexpr StateField Map24_Fields[] = {
    STATE_VALUE(Map24_State, Irq.Enable, "Map24_IRQ_State", 0, 3),
    STATE_VALUE(Map24_State, Irq.Cnt, "Map24_IRQ_Count", 0, 255),
    STATE_VALUE(Map24_State, Irq.Latch, "Map24_IRQ_Latch", 0, 255),
};

// Mirroring by (value AND $0C): vertical, horizontal, first page, second page.
static void Map24_Mirroring(uint8_t byData) {
    static const int kModes[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                                  MIRROR_SCREEN_B};
    Ombrix_Mirroring(kModes[(byData >> 2) & 3]);
}

static void Map24_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Board_Prg8000(byData); return;  // pages v and v + 1, each wrapped
        case 0xB003: Map24_Mirroring(byData); return;
        case 0xC000: Board_Prg8K(2, byData); return;
        case 0xF000: Map24_IRQ_Latch = byData; return;
        case 0xF001: Vrc_Control(Map24.Irq, byData); return;
        case 0xF002: Vrc_Acknowledge(Map24.Irq); return;
        default: break;
    }
    bool slot_reg = wAddr >= 0xD000 && wAddr < 0xF000 && (wAddr & 0x0FFC) == 0;  // $D000-3, $E000-3
    if (slot_reg) Vrc_Chr(((wAddr >> 12) - 0xD) * 4 + (wAddr & 3), byData);
}

// Counting goes on after each request; only the registers stop it.
static void Map24_HSync() { Vrc_UpCount(Map24.Irq, false); }

void Map24_Init() {
    Board_Install(Map24_Init);
    MapperWrite = Map24_Write;
    MapperHSync = Map24_HSync;
    // The slots stay where the reset put them; the counter keeps its values.
    BOARD_STRUCT(Map24, Map24_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
