// Board 116: board 4's registers in bytes; its program and pattern switches have no register.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map116_Reg[8];
uint8_t Map116_Prg0, Map116_Prg1, Map116_Prg2, Map116_Prg3;
uint8_t Map116_Prg0L, Map116_Prg1L;
uint8_t Map116_Chr0, Map116_Chr1, Map116_Chr2, Map116_Chr3;
uint8_t Map116_Chr4, Map116_Chr5, Map116_Chr6, Map116_Chr7;
uint8_t Map116_ExPrgSwitch;
uint8_t Map116_ExChrSwitch;
uint8_t Map116_IRQ_Enable;
uint8_t Map116_IRQ_Counter;
uint8_t Map116_IRQ_Latch;

static uint8_t *const kMap116_Chr[8] = {&Map116_Chr0, &Map116_Chr1, &Map116_Chr2, &Map116_Chr3,
                                        &Map116_Chr4, &Map116_Chr5, &Map116_Chr6, &Map116_Chr7};

// Nothing sets the program switch here: always board 4's layout.
static void Map116_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map116_Reg[0], Map116_Prg0, Map116_Prg1);
}

static void Map116_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint8_t regs[8];
    for (int i = 0; i < 8; ++i) regs[i] = *kMap116_Chr[i];
    Mmc3like_MapPattern8(regs, Map116_Reg[0], Map116_ExChrSwitch * 256u);
}

static void Map116_WriteBankData(uint8_t byData) {
    int target = Map116_Reg[0] & 7;
    if (target == 6 || target == 7) {
        (target == 6 ? Map116_Prg0 : Map116_Prg1) = byData;
        Map116_Set_CPU_Banks();
        return;
    }
    if (target < 2) {
        *kMap116_Chr[2 * target] = byData & 0xFE;
        *kMap116_Chr[2 * target + 1] = (byData & 0xFE) | 1;
    } else {
        *kMap116_Chr[target + 2] = byData;
    }
    Map116_Set_PPU_Banks();
}

static void Map116_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map116_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map116_Set_CPU_Banks();
            Map116_Set_PPU_Banks();
            break;
        case 0x8001: Map116_WriteBankData(byData); break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        case 0xC000:
            Map116_IRQ_Counter = byData;
            Map116_IRQ_Enable = 0xFF;
            break;
        case 0xC001: Map116_IRQ_Latch = byData; break;
        case 0xE000: Map116_IRQ_Enable = 0; break;
        default: Map116_IRQ_Enable = 0xFF; break;
    }
}

static void Map116_HSync() {
    Mmc3like_Underflow(Map116_IRQ_Enable, Map116_IRQ_Counter, Map116_IRQ_Latch);
}

void Map116_Init() {
    Board_Install(Map116_Init);
    MapperWrite = Map116_Write;
    MapperHSync = Map116_HSync;
    for (uint8_t &reg : Map116_Reg) reg = 0;
    Map116_Prg0 = Map116_Prg0L = 0;
    Map116_Prg1 = Map116_Prg1L = 1;
    Map116_Prg2 = static_cast<uint8_t>(P8() - 2);
    Map116_Prg3 = static_cast<uint8_t>(P8() - 1);
    for (int i = 0; i < 8; ++i) *kMap116_Chr[i] = static_cast<uint8_t>(i);
    Map116_ExPrgSwitch = Map116_ExChrSwitch = 0;
    Map116_IRQ_Enable = Map116_IRQ_Counter = Map116_IRQ_Latch = 0;
    BOARD_STATE(Map116_Reg);
    BOARD_STATE(Map116_Prg0);
    BOARD_STATE(Map116_Prg1);
    BOARD_STATE(Map116_Prg2);
    BOARD_STATE(Map116_Prg3);
    BOARD_STATE(Map116_Prg0L);
    BOARD_STATE(Map116_Prg1L);
    BOARD_STATE(Map116_Chr0);
    BOARD_STATE(Map116_Chr1);
    BOARD_STATE(Map116_Chr2);
    BOARD_STATE(Map116_Chr3);
    BOARD_STATE(Map116_Chr4);
    BOARD_STATE(Map116_Chr5);
    BOARD_STATE(Map116_Chr6);
    BOARD_STATE(Map116_Chr7);
    BOARD_STATE(Map116_ExPrgSwitch);
    BOARD_STATE(Map116_ExChrSwitch);
    BOARD_STATE(Map116_IRQ_Enable);
    BOARD_STATE(Map116_IRQ_Counter);
    BOARD_STATE(Map116_IRQ_Latch);
    Map116_Set_CPU_Banks();
    Map116_Set_PPU_Banks();
}

}  // namespace ombrix
