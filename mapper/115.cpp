// Board 115: board 4's registers in bytes, with a 32 KB program switch and a pattern half at $6000.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map115_Reg[8];
uint8_t Map115_Prg0, Map115_Prg1, Map115_Prg2, Map115_Prg3;
uint8_t Map115_Prg0L, Map115_Prg1L;  // the game's program registers while the switch is on
uint8_t Map115_Chr0, Map115_Chr1, Map115_Chr2, Map115_Chr3;
uint8_t Map115_Chr4, Map115_Chr5, Map115_Chr6, Map115_Chr7;
uint8_t Map115_ExPrgSwitch;
uint8_t Map115_ExChrSwitch;
uint8_t Map115_IRQ_Enable;
uint8_t Map115_IRQ_Counter;
uint8_t Map115_IRQ_Latch;

static uint8_t *const kMap115_Chr[8] = {&Map115_Chr0, &Map115_Chr1, &Map115_Chr2, &Map115_Chr3,
                                        &Map115_Chr4, &Map115_Chr5, &Map115_Chr6, &Map115_Chr7};

// Switch bit 7: a 32 KB window at 16 KB unit (switch AND 15); else board 4's layout.
static void Map115_Set_CPU_Banks() {
    if (Map115_ExPrgSwitch & 0x80) {
        uint8_t base = static_cast<uint8_t>((Map115_ExPrgSwitch & 0x0F) * 2);
        Map115_Prg0 = base;
        Map115_Prg1 = static_cast<uint8_t>(base + 1);
        Board_Prg32K(base);
        return;
    }
    Map115_Prg0 = Map115_Prg0L;
    Map115_Prg1 = Map115_Prg1L;
    // The fixed windows are the image's last pages even where P8 - 2 overflows a byte.
    Mmc3like_MapProgramLast(Map115_Reg[0], Map115_Prg0, Map115_Prg1);
}

static void Map115_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint8_t regs[8];
    for (int i = 0; i < 8; ++i) regs[i] = *kMap115_Chr[i];
    Mmc3like_MapPattern8(regs, Map115_Reg[0], Map115_ExChrSwitch * 256u);
}

static void Map115_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x6000) {
        Map115_ExPrgSwitch = byData;
        Map115_Set_CPU_Banks();
    } else if (wAddr == 0x6001) {
        Map115_ExChrSwitch = byData & 1;
        Map115_Set_PPU_Banks();
    }
}

static void Map115_WriteBankData(uint8_t byData) {
    int target = Map115_Reg[0] & 7;
    if (target == 6 || target == 7) {
        (target == 6 ? Map115_Prg0L : Map115_Prg1L) = byData;
        (target == 6 ? Map115_Prg0 : Map115_Prg1) = byData;
        Map115_Set_CPU_Banks();
        return;
    }
    if (target < 2) {
        *kMap115_Chr[2 * target] = byData & 0xFE;
        *kMap115_Chr[2 * target + 1] = (byData & 0xFE) | 1;
    } else {
        *kMap115_Chr[target + 2] = byData;
    }
    Map115_Set_PPU_Banks();
}

static void Map115_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map115_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map115_Set_CPU_Banks();
            Map115_Set_PPU_Banks();
            break;
        case 0x8001: Map115_WriteBankData(byData); break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        case 0xC000:
            Map115_IRQ_Counter = byData;
            Map115_IRQ_Enable = 0xFF;
            break;
        case 0xC001: Map115_IRQ_Latch = byData; break;
        case 0xE000: Map115_IRQ_Enable = 0; break;
        default: Map115_IRQ_Enable = 0xFF; break;
    }
}

static void Map115_HSync() {
    Mmc3like_Underflow(Map115_IRQ_Enable, Map115_IRQ_Counter, Map115_IRQ_Latch);
}

void Map115_Init() {
    Board_Install(Map115_Init);
    MapperWrite = Map115_Write;
    MapperSram = Map115_Sram;
    MapperHSync = Map115_HSync;
    for (uint8_t &reg : Map115_Reg) reg = 0;
    Map115_Prg0 = Map115_Prg0L = 0;
    Map115_Prg1 = Map115_Prg1L = 1;
    Map115_Prg2 = static_cast<uint8_t>(P8() - 2);
    Map115_Prg3 = static_cast<uint8_t>(P8() - 1);
    for (int i = 0; i < 8; ++i) *kMap115_Chr[i] = static_cast<uint8_t>(i);
    Map115_ExPrgSwitch = Map115_ExChrSwitch = 0;
    Map115_IRQ_Enable = Map115_IRQ_Counter = Map115_IRQ_Latch = 0;
    BOARD_STATE(Map115_Reg);
    BOARD_STATE(Map115_Prg0);
    BOARD_STATE(Map115_Prg1);
    BOARD_STATE(Map115_Prg2);
    BOARD_STATE(Map115_Prg3);
    BOARD_STATE(Map115_Prg0L);
    BOARD_STATE(Map115_Prg1L);
    BOARD_STATE(Map115_Chr0);
    BOARD_STATE(Map115_Chr1);
    BOARD_STATE(Map115_Chr2);
    BOARD_STATE(Map115_Chr3);
    BOARD_STATE(Map115_Chr4);
    BOARD_STATE(Map115_Chr5);
    BOARD_STATE(Map115_Chr6);
    BOARD_STATE(Map115_Chr7);
    BOARD_STATE(Map115_ExPrgSwitch);
    BOARD_STATE(Map115_ExChrSwitch);
    BOARD_STATE(Map115_IRQ_Enable);
    BOARD_STATE(Map115_IRQ_Counter);
    BOARD_STATE(Map115_IRQ_Latch);
    Map115_Set_CPU_Banks();
    Map115_Set_PPU_Banks();
}

}  // namespace ombrix
