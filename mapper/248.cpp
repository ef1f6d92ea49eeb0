// Board 248: board 4's registers in bytes, with a 16 KB program override from $4xxx-$7FFF.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map248_State {
    uint8_t Reg[8];       // last value of each register; [0] is the bank select
    uint8_t Prg0;         // program page of bank register 6
    uint8_t Prg1;         // program page of bank register 7
    uint8_t Chr01;        // first page of the 2 KB bank at register 0, always even
    uint8_t Chr23;        // first page of the 2 KB bank at register 1, always even
    uint8_t Chr4;         // page of the 1 KB bank at register 2
    uint8_t Chr5;         // page of the 1 KB bank at register 3
    uint8_t Chr6;         // page of the 1 KB bank at register 4
    uint8_t Chr7;         // page of the 1 KB bank at register 5
    uint8_t IRQ_Enable;   // 1: the counter counts and requests
    uint8_t IRQ_Counter;  // the line counter, loaded with the fixed 190
    uint8_t IRQ_Latch;    // its reload value: 0 until the first $C000/$C001, then 190
};
static Map248_State Map248;
static auto &Map248_Reg = Map248.Reg;
static uint8_t &Map248_Prg0 = Map248.Prg0;
static uint8_t &Map248_Prg1 = Map248.Prg1;
static uint8_t &Map248_Chr01 = Map248.Chr01;
static uint8_t &Map248_Chr23 = Map248.Chr23;
static uint8_t &Map248_Chr4 = Map248.Chr4;
static uint8_t &Map248_Chr5 = Map248.Chr5;
static uint8_t &Map248_Chr6 = Map248.Chr6;
static uint8_t &Map248_Chr7 = Map248.Chr7;
static uint8_t &Map248_IRQ_Enable = Map248.IRQ_Enable;
static uint8_t &Map248_IRQ_Counter = Map248.IRQ_Counter;
static uint8_t &Map248_IRQ_Latch = Map248.IRQ_Latch;

static constexpr StateField Map248_Fields[] = {
    STATE_VALUE(Map248_State, Reg, "Map248_Reg", 0, 255),
    STATE_VALUE(Map248_State, Prg0, "Map248_Prg0", 0, 255),
    STATE_VALUE(Map248_State, Prg1, "Map248_Prg1", 0, 255),
    STATE_VALUE(Map248_State, Chr01, "Map248_Chr01", 0, 254),
    STATE_VALUE(Map248_State, Chr23, "Map248_Chr23", 0, 254),
    STATE_VALUE(Map248_State, Chr4, "Map248_Chr4", 0, 255),
    STATE_VALUE(Map248_State, Chr5, "Map248_Chr5", 0, 255),
    STATE_VALUE(Map248_State, Chr6, "Map248_Chr6", 0, 255),
    STATE_VALUE(Map248_State, Chr7, "Map248_Chr7", 0, 255),
    STATE_VALUE(Map248_State, IRQ_Enable, "Map248_IRQ_Enable", 0, 1),
    STATE_VALUE(Map248_State, IRQ_Counter, "Map248_IRQ_Counter", 0, 190),
    STATE_VALUE(Map248_State, IRQ_Latch, "Map248_IRQ_Latch", 0, 190),
};

// Holds addresses, not values, so a store through the table changes the variables above and the
// next mapping sees it. The order is positional and must match the fields of Mmc3like_Banks.
static const Mmc3like_Banks<uint8_t> kMap248_Banks = {&Map248_Prg0,  &Map248_Prg1, &Map248_Chr01,
                                                      &Map248_Chr23, &Map248_Chr4, &Map248_Chr5,
                                                      &Map248_Chr6,  &Map248_Chr7};

static void Map248_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map248_Reg[0], Map248_Prg0, Map248_Prg1);
}

static void Map248_Set_PPU_Banks() {
    // The pattern registers still take values in this case; only the mapping is skipped.
    if (C8() == 0) return;
    Mmc3like_MapPattern(kMap248_Banks, Map248_Reg[0]);
}

// 16 KB bank v at $8000 until the next program mapping; the registers keep their pages.
static void Map248_Override(uint8_t byData) {
    Board_Prg8000(2u * byData);
    Board_PrgLast8K(2, 1);
    Board_PrgLast8K(3, 0);
}

static void Map248_Sram(uint16_t, uint8_t byData) { Map248_Override(byData); }
// The controller strobe at $4016 is no override: a game strobes its pads every frame.
static void Map248_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x4016) Map248_Override(byData);
}

static void Map248_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map248_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map248_Set_CPU_Banks();
            Map248_Set_PPU_Banks();
            break;
        case 0x8001:
            Mmc3like_StoreBank(kMap248_Banks, Map248_Reg[0], byData);
            if (Mmc3like_IsProgramTarget(Map248_Reg[0]))
                Map248_Set_CPU_Banks();
            else
                Map248_Set_PPU_Banks();
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xC000:
        case 0xC001:
            // The board counts a fixed 190 lines.
            Map248_IRQ_Enable = key == 0xC001 ? 1 : 0;
            Map248_IRQ_Counter = Map248_IRQ_Latch = 0xBE;
            break;
        default: break;  // $A001, $E000, $E001
    }
}

static void Map248_HSync() {
    Mmc3like_Underflow(Map248_IRQ_Enable, Map248_IRQ_Counter, Map248_IRQ_Latch);
}

void Map248_Init() {
    Board_Install(Map248_Init);
    MapperWrite = Map248_Write;
    MapperSram = Map248_Sram;
    MapperApu = Map248_Apu;
    MapperHSync = Map248_HSync;
    for (uint8_t &reg : Map248_Reg) reg = 0;
    Map248_Prg0 = 0;
    Map248_Prg1 = 1;
    Map248_Chr01 = 0;
    Map248_Chr23 = 2;
    Map248_Chr4 = 4;
    Map248_Chr5 = 5;
    Map248_Chr6 = 6;
    Map248_Chr7 = 7;
    Map248_IRQ_Enable = Map248_IRQ_Counter = Map248_IRQ_Latch = 0;
    BOARD_STRUCT(Map248, Map248_Fields);
    Map248_Set_CPU_Banks();
    Map248_Set_PPU_Banks();
}

}  // namespace ombrix
