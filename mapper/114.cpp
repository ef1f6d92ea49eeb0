// Board 114: board 4's registers, returned to their power-on banking by a write of 0 to $6000.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map114_State {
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
static Map114_State Map114;
static uint32_t &Map114_Prg0 = Map114.Prg0;
static uint32_t &Map114_Prg1 = Map114.Prg1;
static uint32_t &Map114_Chr01 = Map114.Chr01;
static uint32_t &Map114_Chr23 = Map114.Chr23;
static uint32_t &Map114_Chr4 = Map114.Chr4;
static uint32_t &Map114_Chr5 = Map114.Chr5;
static uint32_t &Map114_Chr6 = Map114.Chr6;
static uint32_t &Map114_Chr7 = Map114.Chr7;
static auto &Map114_Regs = Map114.Regs;
static uint8_t &Map114_IRQ_Enable = Map114.IRQ_Enable;
static uint8_t &Map114_IRQ_Cnt = Map114.IRQ_Cnt;
static uint8_t &Map114_IRQ_Latch = Map114.IRQ_Latch;

static constexpr StateField Map114_Fields[] = {
    STATE_VALUE(Map114_State, Prg0, "Map114_Prg0", 0, 255),
    STATE_VALUE(Map114_State, Prg1, "Map114_Prg1", 0, 255),
    STATE_VALUE(Map114_State, Chr01, "Map114_Chr01", 0, 254),
    STATE_VALUE(Map114_State, Chr23, "Map114_Chr23", 0, 254),
    STATE_VALUE(Map114_State, Chr4, "Map114_Chr4", 0, 255),
    STATE_VALUE(Map114_State, Chr5, "Map114_Chr5", 0, 255),
    STATE_VALUE(Map114_State, Chr6, "Map114_Chr6", 0, 255),
    STATE_VALUE(Map114_State, Chr7, "Map114_Chr7", 0, 255),
    STATE_VALUE(Map114_State, Regs, "Map114_Regs", 0, 255),
    STATE_VALUE(Map114_State, IRQ_Enable, "Map114_IRQ_Enable", 0, 1),
    STATE_VALUE(Map114_State, IRQ_Cnt, "Map114_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map114_State, IRQ_Latch, "Map114_IRQ_Latch", 0, 255),
    STATE_VALUE(Map114_State, Pad, "Map114_Pad", 0, 0),
};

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
    // Clearing the select matters as well as the banks, since both remaps below take
    // Map114_Regs[0] as input.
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
    // Done after the registers are set; mapping earlier would show the banks held before the
    // reset.
    Map114_Set_CPU_Banks();
    Map114_Set_PPU_Banks();
}

static void Map114_Sram(uint16_t wAddr, uint8_t byData) {
    // A nonzero byte, or a zero at another address such as $6001, does nothing here.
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
    BOARD_STRUCT(Map114, Map114_Fields);
    Map114_PowerOn();
}

}  // namespace ombrix
