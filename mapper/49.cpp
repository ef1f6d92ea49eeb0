// Board 49: board 4's registers with an outer register in $6000-$7FFF (32 KB or 128 KB blocks).
#include <initializer_list>
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map49_State {
    uint32_t Prg0;       // program page of bank register 6
    uint32_t Prg1;       // program page of bank register 7
    uint32_t Chr01;      // first page of the 2 KB bank at register 0, in its 128-page block
    uint32_t Chr23;      // first page of the 2 KB bank at register 1, in its block
    uint32_t Chr4;       // page of the 1 KB bank at register 2, in its block
    uint32_t Chr5;       // page of the 1 KB bank at register 3, in its block
    uint32_t Chr6;       // page of the 1 KB bank at register 4, in its block
    uint32_t Chr7;       // page of the 1 KB bank at register 5, in its block
    uint8_t Regs[3];     // 0 bank select, 1 outer register, 2 outer register enable
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
    uint8_t Pad[2];      // unused: no hidden padding
};
static Map49_State Map49;
static uint32_t &Map49_Prg0 = Map49.Prg0;
static uint32_t &Map49_Prg1 = Map49.Prg1;
static uint32_t &Map49_Chr01 = Map49.Chr01;
static uint32_t &Map49_Chr23 = Map49.Chr23;
static uint32_t &Map49_Chr4 = Map49.Chr4;
static uint32_t &Map49_Chr5 = Map49.Chr5;
static uint32_t &Map49_Chr6 = Map49.Chr6;
static uint32_t &Map49_Chr7 = Map49.Chr7;
static auto &Map49_Regs = Map49.Regs;
static uint8_t &Map49_IRQ_Enable = Map49.IRQ_Enable;
static uint8_t &Map49_IRQ_Cnt = Map49.IRQ_Cnt;
static uint8_t &Map49_IRQ_Latch = Map49.IRQ_Latch;

// The pattern registers hold the block the top two outer bits gave (128 pages each) above
// their own seven bits.
static constexpr StateField Map49_Fields[] = {
    STATE_VALUE(Map49_State, Prg0, "Map49_Prg0", 0, 255),
    STATE_VALUE(Map49_State, Prg1, "Map49_Prg1", 0, 255),
    STATE_VALUE(Map49_State, Chr01, "Map49_Chr01", 0, 510),
    STATE_VALUE(Map49_State, Chr23, "Map49_Chr23", 0, 510),
    STATE_VALUE(Map49_State, Chr4, "Map49_Chr4", 0, 511),
    STATE_VALUE(Map49_State, Chr5, "Map49_Chr5", 0, 511),
    STATE_VALUE(Map49_State, Chr6, "Map49_Chr6", 0, 511),
    STATE_VALUE(Map49_State, Chr7, "Map49_Chr7", 0, 511),
    STATE_VALUE(Map49_State, Regs, "Map49_Regs", 0, 255),
    STATE_VALUE(Map49_State, IRQ_Enable, "Map49_IRQ_Enable", 0, 1),
    STATE_VALUE(Map49_State, IRQ_Cnt, "Map49_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map49_State, IRQ_Latch, "Map49_IRQ_Latch", 0, 255),
    STATE_VALUE(Map49_State, Pad, "Map49_Pad", 0, 0),
};

static const Mmc3like_Banks<uint32_t> kMap49_Banks = {&Map49_Prg0,  &Map49_Prg1, &Map49_Chr01,
                                                      &Map49_Chr23, &Map49_Chr4, &Map49_Chr5,
                                                      &Map49_Chr6,  &Map49_Chr7};

// Outer bit 0 set: board 4's windows inside a 128 KB block; clear: one 32 KB bank.
static void Map49_Set_CPU_Banks() {
    uint8_t outer_reg = Map49_Regs[1];
    if ((outer_reg & 1) == 0) {
        Board_Prg32K((outer_reg >> 2) & 0x1Cu);
        return;
    }
    uint32_t outer = (outer_reg >> 2) & 0x30u;
    uint32_t top = P8() - 1;
    Mmc3like_MapProgram(Map49_Regs[0], outer | (Map49_Prg0 & 0x0F), outer | (Map49_Prg1 & 0x0F),
                        outer | (top & 0x0E), outer | (top & 0x0F));
}

// The top two outer bits choose a 128-page block; the registers keep the block they show.
static void Map49_Set_PPU_Banks() {
    uint32_t outer = (Map49_Regs[1] >> 6) * 128u;
    // The old block bits are cleared before the new ones go in, so a rerun changes nothing: 5
    // becomes 389 under $C1 and 5 again under $01.
    for (uint32_t *reg :
         {&Map49_Chr01, &Map49_Chr23, &Map49_Chr4, &Map49_Chr5, &Map49_Chr6, &Map49_Chr7})
        *reg = outer | (*reg & 0x7F);
    Mmc3like_MapPattern(kMap49_Banks, Map49_Regs[0]);
}

static void Map49_Sram(uint16_t, uint8_t byData) {
    // Map49_Init leaves the gate closed; writing $80 to $A001 opens it.
    if ((Map49_Regs[2] & 0x80) == 0) return;
    Map49_Regs[1] = byData;
    Map49_Set_CPU_Banks();
    Map49_Set_PPU_Banks();
}

static void Map49_Write(uint16_t wAddr, uint8_t byData) {
    switch (Mmc3like_RegisterKey(wAddr)) {
        case 0x8000: {
            uint8_t changed = Map49_Regs[0] ^ byData;
            Map49_Regs[0] = byData;
            if (changed & MMC3LIKE_SELECT_PRG_MODE) Map49_Set_CPU_Banks();
            if (changed & MMC3LIKE_SELECT_CHR_INVERT) Map49_Set_PPU_Banks();
            break;
        }
        case 0x8001:
            // Taken on pattern RAM too; the page steps leave pattern RAM in place.
            Mmc3like_StoreBank(kMap49_Banks, Map49_Regs[0], byData);
            if (Mmc3like_IsProgramTarget(Map49_Regs[0]))
                Map49_Set_CPU_Banks();
            else
                Map49_Set_PPU_Banks();
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: Map49_Regs[2] = byData; break;
        case 0xC000: Map49_IRQ_Cnt = byData; break;
        case 0xC001: Map49_IRQ_Latch = byData; break;
        case 0xE000: Map49_IRQ_Enable = 0; break;
        default: Map49_IRQ_Enable = 1; break;
    }
}

static void Map49_HSync() { Mmc3like_Underflow(Map49_IRQ_Enable, Map49_IRQ_Cnt, Map49_IRQ_Latch); }

void Map49_Init() {
    Board_Install(Map49_Init);
    MapperWrite = Map49_Write;
    MapperSram = Map49_Sram;
    MapperHSync = Map49_HSync;
    for (uint8_t &reg : Map49_Regs) reg = 0;
    Map49_Prg0 = 0;
    Map49_Prg1 = 1;
    Map49_Chr01 = 0;
    Map49_Chr23 = 2;
    Map49_Chr4 = 4;
    Map49_Chr5 = 5;
    Map49_Chr6 = 6;
    Map49_Chr7 = 7;
    Map49_IRQ_Enable = Map49_IRQ_Cnt = Map49_IRQ_Latch = 0;
    BOARD_STRUCT(Map49, Map49_Fields);
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
