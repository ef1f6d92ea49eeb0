// Board 115: board 4's registers in bytes, with a 32 KB program switch and a pattern half at $6000.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map115_State {
    uint8_t Reg[8];       // last value of each register; [0] is the bank select
    uint8_t Prg0;         // program page at $8000 (or $C000 by the mode bit)
    uint8_t Prg1;         // program page at $A000
    uint8_t Prg2;         // the image's second-last page, kept in 8 bits (not read)
    uint8_t Prg3;         // the image's last page, kept in 8 bits (not read)
    uint8_t Prg0L;        // the game's register 6 while the 32 KB switch is on
    uint8_t Prg1L;        // the game's register 7 while the 32 KB switch is on
    uint8_t Chr0;         // pattern page of slot 0 (even half of the 2 KB bank at register 0)
    uint8_t Chr1;         // pattern page of slot 1 (its odd half)
    uint8_t Chr2;         // pattern page of slot 2 (even half of the 2 KB bank at register 1)
    uint8_t Chr3;         // pattern page of slot 3 (its odd half)
    uint8_t Chr4;         // pattern page of slot 4 (1 KB register 2)
    uint8_t Chr5;         // pattern page of slot 5 (register 3)
    uint8_t Chr6;         // pattern page of slot 6 (register 4)
    uint8_t Chr7;         // pattern page of slot 7 (register 5)
    uint8_t ExPrgSwitch;  // last $6000 value: bit 7 a 32 KB bank at 16 KB unit (bits 0-3)
    uint8_t ExChrSwitch;  // $6001 bit 0: the upper 256 pattern pages
    uint8_t IRQ_Enable;   // 0xFF: the counter counts and requests; 0: it is off
    uint8_t IRQ_Counter;  // the line counter
    uint8_t IRQ_Latch;    // its reload value
};
static Map115_State Map115;
static auto &Map115_Reg = Map115.Reg;
static uint8_t &Map115_Prg0 = Map115.Prg0;
static uint8_t &Map115_Prg1 = Map115.Prg1;
static uint8_t &Map115_Prg2 = Map115.Prg2;
static uint8_t &Map115_Prg3 = Map115.Prg3;
static uint8_t &Map115_Prg0L = Map115.Prg0L;
static uint8_t &Map115_Prg1L = Map115.Prg1L;
static uint8_t &Map115_Chr0 = Map115.Chr0;
static uint8_t &Map115_Chr1 = Map115.Chr1;
static uint8_t &Map115_Chr2 = Map115.Chr2;
static uint8_t &Map115_Chr3 = Map115.Chr3;
static uint8_t &Map115_Chr4 = Map115.Chr4;
static uint8_t &Map115_Chr5 = Map115.Chr5;
static uint8_t &Map115_Chr6 = Map115.Chr6;
static uint8_t &Map115_Chr7 = Map115.Chr7;
static uint8_t &Map115_ExPrgSwitch = Map115.ExPrgSwitch;
static uint8_t &Map115_ExChrSwitch = Map115.ExChrSwitch;
static uint8_t &Map115_IRQ_Enable = Map115.IRQ_Enable;
static uint8_t &Map115_IRQ_Counter = Map115.IRQ_Counter;
static uint8_t &Map115_IRQ_Latch = Map115.IRQ_Latch;

static constexpr StateField Map115_Fields[] = {
    STATE_VALUE(Map115_State, Reg, "Map115_Reg", 0, 255),
    STATE_VALUE(Map115_State, Prg0, "Map115_Prg0", 0, 255),
    STATE_VALUE(Map115_State, Prg1, "Map115_Prg1", 0, 255),
    STATE_VALUE(Map115_State, Prg2, "Map115_Prg2", 0, 255),
    STATE_VALUE(Map115_State, Prg3, "Map115_Prg3", 0, 255),
    STATE_VALUE(Map115_State, Prg0L, "Map115_Prg0L", 0, 255),
    STATE_VALUE(Map115_State, Prg1L, "Map115_Prg1L", 0, 255),
    STATE_VALUE(Map115_State, Chr0, "Map115_Chr0", 0, 254),
    STATE_VALUE(Map115_State, Chr1, "Map115_Chr1", 1, 255),
    STATE_VALUE(Map115_State, Chr2, "Map115_Chr2", 0, 254),
    STATE_VALUE(Map115_State, Chr3, "Map115_Chr3", 1, 255),
    STATE_VALUE(Map115_State, Chr4, "Map115_Chr4", 0, 255),
    STATE_VALUE(Map115_State, Chr5, "Map115_Chr5", 0, 255),
    STATE_VALUE(Map115_State, Chr6, "Map115_Chr6", 0, 255),
    STATE_VALUE(Map115_State, Chr7, "Map115_Chr7", 0, 255),
    STATE_VALUE(Map115_State, ExPrgSwitch, "Map115_ExPrgSwitch", 0, 255),
    STATE_VALUE(Map115_State, ExChrSwitch, "Map115_ExChrSwitch", 0, 1),
    STATE_VALUE(Map115_State, IRQ_Enable, "Map115_IRQ_Enable", 0, 255),
    STATE_VALUE(Map115_State, IRQ_Counter, "Map115_IRQ_Counter", 0, 255),
    STATE_VALUE(Map115_State, IRQ_Latch, "Map115_IRQ_Latch", 0, 255),
};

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
    // Byte registers reach only 256 pages; the switch bit supplies an offset of 0 or 256.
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
        // With the switch on, this puts the switch's pages back over the live pair, while the L
        // copy keeps the value for later.
        Map115_Set_CPU_Banks();
        return;
    }
    // Targets 0 and 1 fill an even/odd pair: target 1 with $0B gives Chr2 = $0A and Chr3 = $0B.
    // Targets 2-5 fill Chr4-Chr7 singly.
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
    BOARD_STRUCT(Map115, Map115_Fields);
    Map115_Set_CPU_Banks();
    Map115_Set_PPU_Banks();
}

}  // namespace ombrix
