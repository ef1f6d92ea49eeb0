// Board 112: board 4's registers rearranged: bank data at $A000, mirroring at $8001 and $E000.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map112_State {
    uint32_t Prg0;       // program page of bank register 6
    uint32_t Prg1;       // program page of bank register 7
    uint32_t Chr01;      // first page of the 2 KB bank at register 0, always even
    uint32_t Chr23;      // first page of the 2 KB bank at register 1, always even
    uint32_t Chr4;       // page of the 1 KB bank at register 2
    uint32_t Chr5;       // page of the 1 KB bank at register 3
    uint32_t Chr6;       // page of the 1 KB bank at register 4
    uint32_t Chr7;       // page of the 1 KB bank at register 5
    uint8_t Regs[8];     // last value of each register; [0] is the bank select
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
    uint8_t Pad;         // unused: no hidden padding
};
static Map112_State Map112;
static uint32_t &Map112_Prg0 = Map112.Prg0;
static uint32_t &Map112_Prg1 = Map112.Prg1;
static uint32_t &Map112_Chr01 = Map112.Chr01;
static uint32_t &Map112_Chr23 = Map112.Chr23;
static uint32_t &Map112_Chr4 = Map112.Chr4;
static uint32_t &Map112_Chr5 = Map112.Chr5;
static uint32_t &Map112_Chr6 = Map112.Chr6;
static uint32_t &Map112_Chr7 = Map112.Chr7;
static auto &Map112_Regs = Map112.Regs;
static uint8_t &Map112_IRQ_Enable = Map112.IRQ_Enable;
static uint8_t &Map112_IRQ_Cnt = Map112.IRQ_Cnt;
static uint8_t &Map112_IRQ_Latch = Map112.IRQ_Latch;

static constexpr StateField Map112_Fields[] = {
    STATE_VALUE(Map112_State, Prg0, "Map112_Prg0", 0, 255),
    STATE_VALUE(Map112_State, Prg1, "Map112_Prg1", 0, 255),
    STATE_VALUE(Map112_State, Chr01, "Map112_Chr01", 0, 254),
    STATE_VALUE(Map112_State, Chr23, "Map112_Chr23", 0, 254),
    STATE_VALUE(Map112_State, Chr4, "Map112_Chr4", 0, 255),
    STATE_VALUE(Map112_State, Chr5, "Map112_Chr5", 0, 255),
    STATE_VALUE(Map112_State, Chr6, "Map112_Chr6", 0, 255),
    STATE_VALUE(Map112_State, Chr7, "Map112_Chr7", 0, 255),
    STATE_VALUE(Map112_State, Regs, "Map112_Regs", 0, 255),
    STATE_VALUE(Map112_State, IRQ_Enable, "Map112_IRQ_Enable", 0, 1),
    STATE_VALUE(Map112_State, IRQ_Cnt, "Map112_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map112_State, IRQ_Latch, "Map112_IRQ_Latch", 0, 255),
    STATE_VALUE(Map112_State, Pad, "Map112_Pad", 0, 0),
};

// Pointers to the variables above, so a store through this table is seen by the direct reads in
// Map112_Set_CPU_Banks.
static const Mmc3like_Banks<uint32_t> kMap112_Banks = {&Map112_Prg0,  &Map112_Prg1, &Map112_Chr01,
                                                       &Map112_Chr23, &Map112_Chr4, &Map112_Chr5,
                                                       &Map112_Chr6,  &Map112_Chr7};

static void Map112_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map112_Regs[0], Map112_Prg0, Map112_Prg1);
}

static void Map112_Set_PPU_Banks() {
    if (C8() == 0) return;
    Mmc3like_MapPattern(kMap112_Banks, Map112_Regs[0]);
}

// Targets 0 and 1 are the program registers, 2 and 3 the 2 KB banks, 4-7 the 1 KB banks:
// board 4's targets rotated by two.
static void Map112_WriteBankData(uint8_t byData) {
    // Adding 6 modulo 8 is the same as subtracting 2: select 0 becomes 6, select 2 becomes 0 and
    // select 7 becomes 5.
    uint8_t core_target = static_cast<uint8_t>(((Map112_Regs[0] & 7) + 6) & 7);
    if (Mmc3like_IsProgramTarget(core_target)) {
        Mmc3like_StoreBank(kMap112_Banks, core_target, byData);
        Map112_Set_CPU_Banks();
    } else if (C8() != 0) {
        // Without pattern ROM the byte is dropped before it reaches a bank variable.
        Mmc3like_StoreBank(kMap112_Banks, core_target, byData);
        Map112_Set_PPU_Banks();
    }
}

static void Map112_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map112_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map112_Set_PPU_Banks();
            Map112_Set_CPU_Banks();
            break;
        case 0xA000: Map112_WriteBankData(byData); break;
        case 0x8001:
            // Bit 0 set is vertical here, the reverse of board 4's register.
            if (!ROM_FourScr) Ombrix_Mirroring((byData & 1) ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
            break;
        case 0xA001: break;
        case 0xC000: Map112_IRQ_Cnt = byData; break;
        case 0xC001: Map112_IRQ_Latch = byData; break;
        case 0xE000:
            Map112_IRQ_Enable = 0;
            Ombrix_Mirroring(byData ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
            break;
        default: Map112_IRQ_Enable = 1; break;
    }
}

static void Map112_HSync() {
    Mmc3like_Underflow(Map112_IRQ_Enable, Map112_IRQ_Cnt, Map112_IRQ_Latch);
}

void Map112_Init() {
    Board_Install(Map112_Init);
    MapperWrite = Map112_Write;
    MapperHSync = Map112_HSync;
    for (uint8_t &reg : Map112_Regs) reg = 0;
    Map112_Prg0 = 0;
    Map112_Prg1 = 1;
    Map112_Chr01 = Map112_Chr23 = Map112_Chr4 = Map112_Chr5 = Map112_Chr6 = Map112_Chr7 = 0;
    if (C8() != 0) {
        Map112_Chr23 = 2;
        Map112_Chr4 = 4;
        Map112_Chr5 = 5;
        Map112_Chr6 = 6;
        Map112_Chr7 = 7;
    }
    Map112_IRQ_Enable = Map112_IRQ_Cnt = Map112_IRQ_Latch = 0;
    BOARD_STRUCT(Map112, Map112_Fields);
    Map112_Set_CPU_Banks();
    Map112_Set_PPU_Banks();
}

}  // namespace ombrix
