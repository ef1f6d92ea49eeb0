// Board 114: board 4's registers, returned to their power-on banking by a write of 0 to $6000.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map114_Regs[8];
uint32_t Map114_Prg0, Map114_Prg1;
uint32_t Map114_Chr01, Map114_Chr23;
uint32_t Map114_Chr4, Map114_Chr5, Map114_Chr6, Map114_Chr7;
uint8_t Map114_IRQ_Enable;
uint8_t Map114_IRQ_Cnt;
uint8_t Map114_IRQ_Latch;

static const Mmc3like_Banks<uint32_t> kMap114_Banks = {&Map114_Prg0,  &Map114_Prg1, &Map114_Chr01,
                                                       &Map114_Chr23, &Map114_Chr4, &Map114_Chr5,
                                                       &Map114_Chr6,  &Map114_Chr7};

static void Map114_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map114_Regs[0], Map114_Prg0, Map114_Prg1);
}

static void Map114_Set_PPU_Banks() {
    if (C8() == 0) return;
    Mmc3like_MapPattern(kMap114_Banks, Map114_Regs[0]);
}

// The power-on banking and an idle counter; the mirroring is left as it stands.
static void Map114_PowerOn() {
    for (uint8_t &reg : Map114_Regs) reg = 0;
    Map114_Prg0 = 0;
    Map114_Prg1 = 1;
    Map114_Chr01 = 0;
    Map114_Chr23 = 2;
    Map114_Chr4 = 4;
    Map114_Chr5 = 5;
    Map114_Chr6 = 6;
    Map114_Chr7 = 7;
    Map114_IRQ_Enable = Map114_IRQ_Cnt = Map114_IRQ_Latch = 0;
    Map114_Set_CPU_Banks();
    Map114_Set_PPU_Banks();
}

static void Map114_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x6000 && byData == 0) Map114_PowerOn();
}

static void Map114_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map114_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map114_Set_PPU_Banks();
            Map114_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map114_Regs[0])) {
                Mmc3like_StoreBank(kMap114_Banks, Map114_Regs[0], byData);
                Map114_Set_CPU_Banks();
            } else if (C8() != 0) {
                Mmc3like_StoreBank(kMap114_Banks, Map114_Regs[0], byData);
                Map114_Set_PPU_Banks();
            }
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        case 0xC000: Map114_IRQ_Cnt = byData; break;
        case 0xC001: Map114_IRQ_Latch = byData; break;
        case 0xE000: Map114_IRQ_Enable = 0; break;
        default: Map114_IRQ_Enable = 1; break;
    }
}

static void Map114_HSync() {
    Mmc3like_Underflow(Map114_IRQ_Enable, Map114_IRQ_Cnt, Map114_IRQ_Latch);
}

void Map114_Init() {
    Board_Install(Map114_Init);
    MapperWrite = Map114_Write;
    MapperSram = Map114_Sram;
    MapperHSync = Map114_HSync;
    BOARD_STATE(Map114_Regs);
    BOARD_STATE(Map114_Prg0);
    BOARD_STATE(Map114_Prg1);
    BOARD_STATE(Map114_Chr01);
    BOARD_STATE(Map114_Chr23);
    BOARD_STATE(Map114_Chr4);
    BOARD_STATE(Map114_Chr5);
    BOARD_STATE(Map114_Chr6);
    BOARD_STATE(Map114_Chr7);
    BOARD_STATE(Map114_IRQ_Enable);
    BOARD_STATE(Map114_IRQ_Cnt);
    BOARD_STATE(Map114_IRQ_Latch);
    Map114_PowerOn();
}

}  // namespace ombrix
