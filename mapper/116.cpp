// Board 116: board 4's registers in bytes; its program and pattern switches have no register.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map116_State {
    uint8_t Reg[8];       // last value of each register; [0] is the bank select
    uint8_t Prg0;         // program page at $8000 (or $C000 by the mode bit)
    uint8_t Prg1;         // program page at $A000
    uint8_t Prg2;         // the image's second-last page, kept in 8 bits (not read)
    uint8_t Prg3;         // the image's last page, kept in 8 bits (not read)
    uint8_t Prg0L;        // power-on register 6, never changed (no switch to keep it for)
    uint8_t Prg1L;        // power-on register 7, never changed
    uint8_t Chr0;         // pattern page of slot 0 (even half of the 2 KB bank at register 0)
    uint8_t Chr1;         // pattern page of slot 1 (its odd half)
    uint8_t Chr2;         // pattern page of slot 2 (even half of the 2 KB bank at register 1)
    uint8_t Chr3;         // pattern page of slot 3 (its odd half)
    uint8_t Chr4;         // pattern page of slot 4 (1 KB register 2)
    uint8_t Chr5;         // pattern page of slot 5 (register 3)
    uint8_t Chr6;         // pattern page of slot 6 (register 4)
    uint8_t Chr7;         // pattern page of slot 7 (register 5)
    uint8_t ExPrgSwitch;  // program switch: nothing sets it on this board
    uint8_t ExChrSwitch;  // pattern half switch: nothing sets it, so no page above 255
    uint8_t IRQ_Enable;   // 0xFF: the counter counts and requests; 0: it is off
    uint8_t IRQ_Counter;  // the line counter
    uint8_t IRQ_Latch;    // its reload value
};
static Map116_State Map116;
static auto &Map116_Reg = Map116.Reg;
static uint8_t &Map116_Prg0 = Map116.Prg0;
static uint8_t &Map116_Prg1 = Map116.Prg1;
static uint8_t &Map116_Prg2 = Map116.Prg2;
static uint8_t &Map116_Prg3 = Map116.Prg3;
static uint8_t &Map116_Prg0L = Map116.Prg0L;
static uint8_t &Map116_Prg1L = Map116.Prg1L;
static uint8_t &Map116_Chr0 = Map116.Chr0;
static uint8_t &Map116_Chr1 = Map116.Chr1;
static uint8_t &Map116_Chr2 = Map116.Chr2;
static uint8_t &Map116_Chr3 = Map116.Chr3;
static uint8_t &Map116_Chr4 = Map116.Chr4;
static uint8_t &Map116_Chr5 = Map116.Chr5;
static uint8_t &Map116_Chr6 = Map116.Chr6;
static uint8_t &Map116_Chr7 = Map116.Chr7;
static uint8_t &Map116_ExPrgSwitch = Map116.ExPrgSwitch;
static uint8_t &Map116_ExChrSwitch = Map116.ExChrSwitch;
static uint8_t &Map116_IRQ_Enable = Map116.IRQ_Enable;
static uint8_t &Map116_IRQ_Counter = Map116.IRQ_Counter;
static uint8_t &Map116_IRQ_Latch = Map116.IRQ_Latch;

static constexpr StateField Map116_Fields[] = {
    STATE_VALUE(Map116_State, Reg, "Map116_Reg", 0, 255),
    STATE_VALUE(Map116_State, Prg0, "Map116_Prg0", 0, 255),
    STATE_VALUE(Map116_State, Prg1, "Map116_Prg1", 0, 255),
    STATE_VALUE(Map116_State, Prg2, "Map116_Prg2", 0, 255),
    STATE_VALUE(Map116_State, Prg3, "Map116_Prg3", 0, 255),
    STATE_VALUE(Map116_State, Prg0L, "Map116_Prg0L", 0, 0),
    STATE_VALUE(Map116_State, Prg1L, "Map116_Prg1L", 1, 1),
    STATE_VALUE(Map116_State, Chr0, "Map116_Chr0", 0, 254),
    STATE_VALUE(Map116_State, Chr1, "Map116_Chr1", 1, 255),
    STATE_VALUE(Map116_State, Chr2, "Map116_Chr2", 0, 254),
    STATE_VALUE(Map116_State, Chr3, "Map116_Chr3", 1, 255),
    STATE_VALUE(Map116_State, Chr4, "Map116_Chr4", 0, 255),
    STATE_VALUE(Map116_State, Chr5, "Map116_Chr5", 0, 255),
    STATE_VALUE(Map116_State, Chr6, "Map116_Chr6", 0, 255),
    STATE_VALUE(Map116_State, Chr7, "Map116_Chr7", 0, 255),
    STATE_VALUE(Map116_State, ExPrgSwitch, "Map116_ExPrgSwitch", 0, 0),
    STATE_VALUE(Map116_State, ExChrSwitch, "Map116_ExChrSwitch", 0, 0),
    STATE_VALUE(Map116_State, IRQ_Enable, "Map116_IRQ_Enable", 0, 255),
    STATE_VALUE(Map116_State, IRQ_Counter, "Map116_IRQ_Counter", 0, 255),
    STATE_VALUE(Map116_State, IRQ_Latch, "Map116_IRQ_Latch", 0, 255),
};

// Indexed by pattern register number, which lets Map116_WriteBankData compute the destination from
// the target.
static uint8_t *const kMap116_Chr[8] = {&Map116_Chr0, &Map116_Chr1, &Map116_Chr2, &Map116_Chr3,
                                        &Map116_Chr4, &Map116_Chr5, &Map116_Chr6, &Map116_Chr7};

// Nothing sets the program switch here: always board 4's layout.
static void Map116_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map116_Reg[0], Map116_Prg0, Map116_Prg1);
}

static void Map116_Set_PPU_Banks() {
    // Without pattern ROM nothing is mapped, though data writes still update the registers.
    if (C8() == 0) return;
    uint8_t regs[8];
    for (int i = 0; i < 8; ++i) regs[i] = *kMap116_Chr[i];
    // The init clears the switch and no register write changes it, so the offset passed is 0.
    Mmc3like_MapPattern8(regs, Map116_Reg[0], Map116_ExChrSwitch * 256u);
}

static void Map116_WriteBankData(uint8_t byData) {
    // The low three bits of the last $8000 byte; several $8001 writes in a row therefore go to one
    // target.
    int target = Map116_Reg[0] & 7;
    if (target == 6 || target == 7) {
        (target == 6 ? Map116_Prg0 : Map116_Prg1) = byData;
        Map116_Set_CPU_Banks();
        return;
    }
    // Target 0 with $35 sets Chr0 = $34 and Chr1 = $35; target 2 with $35 sets just Chr4.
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
    BOARD_STRUCT(Map116, Map116_Fields);
    Map116_Set_CPU_Banks();
    Map116_Set_PPU_Banks();
}

}  // namespace ombrix
