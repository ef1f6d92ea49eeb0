// Board 118: board 4's bank registers; bit 7 of a pattern write chooses the one-screen page.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map118_Regs[8];
uint32_t Map118_Prg0, Map118_Prg1;
uint32_t Map118_Chr0, Map118_Chr1, Map118_Chr2, Map118_Chr3;
uint32_t Map118_Chr4, Map118_Chr5, Map118_Chr6, Map118_Chr7;
uint8_t Map118_IRQ_Enable;
uint8_t Map118_IRQ_Cnt;
uint8_t Map118_IRQ_Latch;

static uint32_t *const kMap118_Chr[8] = {&Map118_Chr0, &Map118_Chr1, &Map118_Chr2, &Map118_Chr3,
                                         &Map118_Chr4, &Map118_Chr5, &Map118_Chr6, &Map118_Chr7};

static void Map118_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map118_Regs[0], Map118_Prg0, Map118_Prg1);
}

static void Map118_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint32_t regs[8];
    for (int i = 0; i < 8; ++i) regs[i] = *kMap118_Chr[i];
    Mmc3like_MapPattern8(regs, Map118_Regs[0]);
}

static void Map118_WriteBankData(uint8_t byData) {
    int target = Map118_Regs[0] & 7;
    if (target >= 6) {
        (target == 6 ? Map118_Prg0 : Map118_Prg1) = byData;
        Map118_Set_CPU_Banks();
        return;
    }
    // The pattern line A17 drives the name-table select, whatever the header says.
    Ombrix_Mirroring((byData & 0x80) ? MIRROR_SCREEN_A : MIRROR_SCREEN_B);
    if (C8() == 0) return;
    if (target < 2) {
        *kMap118_Chr[2 * target] = byData & 0xFEu;
        *kMap118_Chr[2 * target + 1] = (byData & 0xFEu) + 1;
    } else {
        *kMap118_Chr[target + 2] = byData;
    }
    Map118_Set_PPU_Banks();
}

static void Map118_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map118_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map118_Set_PPU_Banks();
            Map118_Set_CPU_Banks();
            break;
        case 0x8001: Map118_WriteBankData(byData); break;
        case 0xA000:
        case 0xA001: break;  // the mirroring comes from the pattern registers
        case 0xC000: Map118_IRQ_Cnt = byData; break;
        case 0xC001: Map118_IRQ_Latch = byData; break;
        case 0xE000: Map118_IRQ_Enable = 0; break;
        default: Map118_IRQ_Enable = 1; break;
    }
}

static void Map118_HSync() {
    Mmc3like_Underflow(Map118_IRQ_Enable, Map118_IRQ_Cnt, Map118_IRQ_Latch);
}

void Map118_Init() {
    Board_Install(Map118_Init);
    MapperWrite = Map118_Write;
    MapperHSync = Map118_HSync;
    for (uint8_t &reg : Map118_Regs) reg = 0;
    Map118_Prg0 = 0;
    Map118_Prg1 = 1;
    for (int i = 0; i < 8; ++i) *kMap118_Chr[i] = static_cast<uint32_t>(i);
    Map118_IRQ_Enable = Map118_IRQ_Cnt = Map118_IRQ_Latch = 0;
    BOARD_STATE(Map118_Regs);
    BOARD_STATE(Map118_Prg0);
    BOARD_STATE(Map118_Prg1);
    BOARD_STATE(Map118_Chr0);
    BOARD_STATE(Map118_Chr1);
    BOARD_STATE(Map118_Chr2);
    BOARD_STATE(Map118_Chr3);
    BOARD_STATE(Map118_Chr4);
    BOARD_STATE(Map118_Chr5);
    BOARD_STATE(Map118_Chr6);
    BOARD_STATE(Map118_Chr7);
    BOARD_STATE(Map118_IRQ_Enable);
    BOARD_STATE(Map118_IRQ_Cnt);
    BOARD_STATE(Map118_IRQ_Latch);
    Map118_Set_CPU_Banks();
    Map118_Set_PPU_Banks();
}

}  // namespace ombrix
