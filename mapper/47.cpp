// Board 47: board 4's registers with an outer 128 KB block chosen from $6000.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map47_State {
    uint32_t Rom_Bank;   // outer 128 KB block, chosen by bit 0 of a $6000 write
    uint32_t Prg0;       // program page of bank register 6
    uint32_t Prg1;       // program page of bank register 7
    uint32_t Chr01;      // first page of the 2 KB bank at register 0, always even
    uint32_t Chr23;      // first page of the 2 KB bank at register 1, always even
    uint32_t Chr4;       // page of the 1 KB bank at register 2
    uint32_t Chr5;       // page of the 1 KB bank at register 3
    uint32_t Chr6;       // page of the 1 KB bank at register 4
    uint32_t Chr7;       // page of the 1 KB bank at register 5
    uint8_t Regs[8];     // last value of each register, $A000 kept at [3]; [0] the bank select
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
    uint8_t Pad;         // unused: no hidden padding
};
static Map47_State Map47;
static uint32_t &Map47_Rom_Bank = Map47.Rom_Bank;
static uint32_t &Map47_Prg0 = Map47.Prg0;
static uint32_t &Map47_Prg1 = Map47.Prg1;
static uint32_t &Map47_Chr01 = Map47.Chr01;
static uint32_t &Map47_Chr23 = Map47.Chr23;
static uint32_t &Map47_Chr4 = Map47.Chr4;
static uint32_t &Map47_Chr5 = Map47.Chr5;
static uint32_t &Map47_Chr6 = Map47.Chr6;
static uint32_t &Map47_Chr7 = Map47.Chr7;
static auto &Map47_Regs = Map47.Regs;
static uint8_t &Map47_IRQ_Enable = Map47.IRQ_Enable;
static uint8_t &Map47_IRQ_Cnt = Map47.IRQ_Cnt;
static uint8_t &Map47_IRQ_Latch = Map47.IRQ_Latch;

static constexpr StateField Map47_Fields[] = {
    STATE_VALUE(Map47_State, Rom_Bank, "Map47_Rom_Bank", 0, 1),
    STATE_VALUE(Map47_State, Prg0, "Map47_Prg0", 0, 255),
    STATE_VALUE(Map47_State, Prg1, "Map47_Prg1", 0, 255),
    STATE_VALUE(Map47_State, Chr01, "Map47_Chr01", 0, 254),
    STATE_VALUE(Map47_State, Chr23, "Map47_Chr23", 0, 254),
    STATE_VALUE(Map47_State, Chr4, "Map47_Chr4", 0, 255),
    STATE_VALUE(Map47_State, Chr5, "Map47_Chr5", 0, 255),
    STATE_VALUE(Map47_State, Chr6, "Map47_Chr6", 0, 255),
    STATE_VALUE(Map47_State, Chr7, "Map47_Chr7", 0, 255),
    STATE_VALUE(Map47_State, Regs, "Map47_Regs", 0, 255),
    STATE_VALUE(Map47_State, IRQ_Enable, "Map47_IRQ_Enable", 0, 1),
    STATE_VALUE(Map47_State, IRQ_Cnt, "Map47_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map47_State, IRQ_Latch, "Map47_IRQ_Latch", 0, 255),
    STATE_VALUE(Map47_State, Pad, "Map47_Pad", 0, 0),
};

static const Mmc3like_Banks<uint32_t> kMap47_Banks = {&Map47_Prg0,  &Map47_Prg1, &Map47_Chr01,
                                                      &Map47_Chr23, &Map47_Chr4, &Map47_Chr5,
                                                      &Map47_Chr6,  &Map47_Chr7};

// Program pages inside the block (16 pages each), the block's last two pages fixed.
static void Map47_Set_CPU_Banks() {
    uint32_t base = Map47_Rom_Bank * 16;
    Mmc3like_MapProgram(Map47_Regs[0], base + Map47_Prg0, base + Map47_Prg1, base + 14, base + 15);
}

// Pattern pages inside the block (128 pages each); pattern RAM is never switched.
static void Map47_Set_PPU_Banks() {
    if (C8() == 0) return;
    Mmc3like_MapPattern(kMap47_Banks, Map47_Regs[0], Map47_Rom_Bank * 128);
}

static void Map47_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    // $A000 is recorded in place of $A001, which is not wired.
    if (key == 0xA000)
        Map47_Regs[3] = byData;
    else if (key != 0xA001)
        Map47_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map47_Set_PPU_Banks();
            Map47_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map47_Regs[0])) {
                Mmc3like_StoreBank(kMap47_Banks, Map47_Regs[0], byData);
                Map47_Set_CPU_Banks();
            } else if (C8() != 0) {
                Mmc3like_StoreBank(kMap47_Banks, Map47_Regs[0], byData);
                Map47_Set_PPU_Banks();
            }
            break;
        case 0xA000:  // the mirroring stays as the header set it
        case 0xA001: break;
        case 0xC000: Map47_IRQ_Cnt = byData; break;
        case 0xC001: Map47_IRQ_Latch = byData; break;
        case 0xE000: Map47_IRQ_Enable = 0; break;
        default: Map47_IRQ_Enable = 1; break;
    }
}

// Only $6000 itself chooses the block.
static void Map47_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Map47_Rom_Bank = byData & 1;
    Map47_Set_CPU_Banks();
    Map47_Set_PPU_Banks();
}

static void Map47_HSync() { Mmc3like_Zero(Map47_IRQ_Enable, Map47_IRQ_Cnt, Map47_IRQ_Latch); }

void Map47_Init() {
    Board_Install(Map47_Init);
    MapperWrite = Map47_Write;
    MapperSram = Map47_Sram;
    MapperHSync = Map47_HSync;
    for (uint8_t &reg : Map47_Regs) reg = 0;
    Map47_Rom_Bank = 0;
    Map47_Prg0 = 0;
    Map47_Prg1 = 1;
    Map47_Chr01 = 0;
    Map47_Chr23 = 2;
    Map47_Chr4 = 4;
    Map47_Chr5 = 5;
    Map47_Chr6 = 6;
    Map47_Chr7 = 7;
    Map47_IRQ_Enable = Map47_IRQ_Cnt = Map47_IRQ_Latch = 0;
    BOARD_STRUCT(Map47, Map47_Fields);
    Map47_Set_CPU_Banks();
    Map47_Set_PPU_Banks();
}

}  // namespace ombrix
