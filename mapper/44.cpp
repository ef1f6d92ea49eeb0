// Board 44: board 4's registers with an outer 128 KB block chosen through $A001.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map44_State {
    uint32_t Rom_Bank;                // outer 128 KB block, 0-6 (block 7 is wired as 6)
    uint32_t Prg0, Prg1;              // program pages of bank registers 6 and 7, in the block
    uint32_t Chr01, Chr23;            // first page of each 2 KB bank, always even
    uint32_t Chr4, Chr5, Chr6, Chr7;  // pages of the four 1 KB banks
    uint8_t Regs[8];                  // last value of each register; [0] is the bank select
    uint8_t IRQ_Enable;               // 1: the counter counts and requests
    uint8_t IRQ_Cnt;                  // the line counter
    uint8_t IRQ_Latch;                // its reload value
    uint8_t Pad;                      // unused: no hidden padding
};
static Map44_State Map44;
static auto &Map44_Regs = Map44.Regs;
static uint32_t &Map44_Rom_Bank = Map44.Rom_Bank;
static uint32_t &Map44_Prg0 = Map44.Prg0;
static uint32_t &Map44_Prg1 = Map44.Prg1;
static uint32_t &Map44_Chr01 = Map44.Chr01;
static uint32_t &Map44_Chr23 = Map44.Chr23;
static uint32_t &Map44_Chr4 = Map44.Chr4;
static uint32_t &Map44_Chr5 = Map44.Chr5;
static uint32_t &Map44_Chr6 = Map44.Chr6;
static uint32_t &Map44_Chr7 = Map44.Chr7;
static uint8_t &Map44_IRQ_Enable = Map44.IRQ_Enable;
static uint8_t &Map44_IRQ_Cnt = Map44.IRQ_Cnt;
static uint8_t &Map44_IRQ_Latch = Map44.IRQ_Latch;

static constexpr StateField Map44_Fields[] = {
    STATE_VALUE(Map44_State, Rom_Bank, "Map44_Rom_Bank", 0, 6),
    STATE_VALUE(Map44_State, Prg0, "Map44_Prg0", 0, 255),
    STATE_VALUE(Map44_State, Prg1, "Map44_Prg1", 0, 255),
    STATE_VALUE(Map44_State, Chr01, "Map44_Chr01", 0, 254),
    STATE_VALUE(Map44_State, Chr23, "Map44_Chr23", 0, 254),
    STATE_VALUE(Map44_State, Chr4, "Map44_Chr4", 0, 255),
    STATE_VALUE(Map44_State, Chr5, "Map44_Chr5", 0, 255),
    STATE_VALUE(Map44_State, Chr6, "Map44_Chr6", 0, 255),
    STATE_VALUE(Map44_State, Chr7, "Map44_Chr7", 0, 255),
    STATE_VALUE(Map44_State, Regs, "Map44_Regs", 0, 255),
    STATE_VALUE(Map44_State, IRQ_Enable, "Map44_IRQ_Enable", 0, 1),
    STATE_VALUE(Map44_State, IRQ_Cnt, "Map44_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map44_State, IRQ_Latch, "Map44_IRQ_Latch", 0, 255),
    STATE_VALUE(Map44_State, Pad, "Map44_Pad", 0, 0),
};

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
    uint16_t key = Mmc3like_RegisterKey(wAddr);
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
                Mmc3like_StoreBank(kMap44_Banks, Map44_Regs[0], byData);
                Map44_Set_PPU_Banks();
            }
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001:
            // Block 7 is wired as block 6.
            Map44_Rom_Bank = (byData & 7) == 7 ? 6 : (byData & 7);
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
    BOARD_STRUCT(Map44, Map44_Fields);
    Map44_Set_CPU_Banks();
    Map44_Set_PPU_Banks();
}

}  // namespace ombrix
