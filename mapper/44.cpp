// Board 44: board 4's registers with an outer 128 KB block chosen through $A001.
#include "mapper/mmc3like.h"

namespace ombrix {

// Turns register writes into program and pattern windows inside one outer block. Map44_Write
// stores values in the variables below, then the two Set steps rebuild the windows from them,
// adding the block's base only at that moment. Map44_HSync runs the line counter apart from the
// mapping, and Map44_Init sets the power-on values before the first mapping.
uint8_t Map44_Regs[8];
uint32_t Map44_Rom_Bank;
uint32_t Map44_Prg0, Map44_Prg1;
uint32_t Map44_Chr01, Map44_Chr23;
uint32_t Map44_Chr4, Map44_Chr5, Map44_Chr6, Map44_Chr7;
uint8_t Map44_IRQ_Enable;
uint8_t Map44_IRQ_Cnt;
uint8_t Map44_IRQ_Latch;

static const Mmc3like_Banks<uint32_t> kMap44_Banks = {&Map44_Prg0,  &Map44_Prg1, &Map44_Chr01,
                                                      &Map44_Chr23, &Map44_Chr4, &Map44_Chr5,
                                                      &Map44_Chr6,  &Map44_Chr7};

// Program pages inside the block (16 pages each), the block's last two pages fixed.
static void Map44_Set_CPU_Banks() {
    // The bank registers stay relative to the block, so a block change needs no new bank writes.
    // Block 6 gives base 96 and fixed pages 110 and 111.
    uint32_t base = Map44_Rom_Bank * 16;
    Mmc3like_MapProgram(Map44_Regs[0], base + Map44_Prg0, base + Map44_Prg1, base + 14, base + 15);
}

// Pattern pages inside the block (128 pages each); pattern RAM is never switched.
static void Map44_Set_PPU_Banks() {
    if (C8() == 0) return;
    Mmc3like_MapPattern(kMap44_Banks, Map44_Regs[0], Map44_Rom_Bank * 128);
}

static void Map44_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Map4_RegisterKey(wAddr);
    // Recorded before the switch, because the steps below read the bank select from Map44_Regs[0].
    Map44_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map44_Set_PPU_Banks();
            Map44_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map44_Regs[0])) {
                Mmc3like_StoreBank(kMap44_Banks, Map44_Regs[0], byData);
                Map44_Set_CPU_Banks();
            } else if (C8() != 0) {
                // Reached with pattern ROM only; otherwise the byte changes no bank register.
                Mmc3like_StoreBank(kMap44_Banks, Map44_Regs[0], byData);
                Map44_Set_PPU_Banks();
            }
            break;
        case 0xA000: Map4_WriteMirroring(byData); break;
        case 0xA001:
            // Block 7 is wired as block 6.
            Map44_Rom_Bank = (byData & 7) == 7 ? 6 : (byData & 7);
            // The block number feeds both bases, so both steps run: block 3 starts at program page
            // 48 and pattern page 384.
            Map44_Set_CPU_Banks();
            Map44_Set_PPU_Banks();
            break;
        case 0xC000: Map44_IRQ_Cnt = byData; break;
        case 0xC001: Map44_IRQ_Latch = byData; break;
        case 0xE000: Map44_IRQ_Enable = 0; break;
        default: Map44_IRQ_Enable = 1; break;
    }
}

static void Map44_HSync() { Mmc3like_Underflow(Map44_IRQ_Enable, Map44_IRQ_Cnt, Map44_IRQ_Latch); }

void Map44_Init() {
    Board_Install(Map44_Init);
    MapperWrite = Map44_Write;
    MapperHSync = Map44_HSync;
    for (uint8_t &reg : Map44_Regs) reg = 0;
    Map44_Rom_Bank = 0;
    Map44_Prg0 = 0;
    Map44_Prg1 = 1;
    Map44_Chr01 = 0;
    Map44_Chr23 = 2;
    Map44_Chr4 = 4;
    Map44_Chr5 = 5;
    Map44_Chr6 = 6;
    Map44_Chr7 = 7;
    Map44_IRQ_Enable = Map44_IRQ_Cnt = Map44_IRQ_Latch = 0;
    BOARD_STATE(Map44_Regs);
    BOARD_STATE(Map44_Rom_Bank);
    BOARD_STATE(Map44_Prg0);
    BOARD_STATE(Map44_Prg1);
    BOARD_STATE(Map44_Chr01);
    BOARD_STATE(Map44_Chr23);
    BOARD_STATE(Map44_Chr4);
    BOARD_STATE(Map44_Chr5);
    BOARD_STATE(Map44_Chr6);
    BOARD_STATE(Map44_Chr7);
    BOARD_STATE(Map44_IRQ_Enable);
    BOARD_STATE(Map44_IRQ_Cnt);
    BOARD_STATE(Map44_IRQ_Latch);
    // These come last because they read the registers set above; they show program pages 0, 1, 14
    // and 15.
    Map44_Set_CPU_Banks();
    Map44_Set_PPU_Banks();
}

}  // namespace ombrix
