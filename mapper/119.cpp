// Board 119: board 4's registers in bytes; a pattern value with bit 6 set shows pattern RAM.
#include "core/state.h"
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map119_State {
    uint8_t Reg[8];  // last value of each register; [0] is the bank select
    uint8_t Prg0;    // program page of bank register 6
    uint8_t Prg1;    // program page of bank register 7
    uint8_t Chr01;   // first page of the 2 KB bank at register 0, always even (bit 6: pattern RAM)
    uint8_t Chr23;   // first page of the 2 KB bank at register 1, likewise
    uint8_t Chr4;    // page of the 1 KB bank at register 2 (bit 6: pattern RAM)
    uint8_t Chr5;    // page of the 1 KB bank at register 3, likewise
    uint8_t Chr6;    // page of the 1 KB bank at register 4, likewise
    uint8_t Chr7;    // page of the 1 KB bank at register 5, likewise
    uint8_t IRQ_Enable;   // 1: the counter counts and requests
    uint8_t IRQ_Counter;  // the line counter
    uint8_t IRQ_Latch;    // its reload value
};
static Map119_State Map119;
static auto &Map119_Reg = Map119.Reg;
static uint8_t &Map119_Prg0 = Map119.Prg0;
static uint8_t &Map119_Prg1 = Map119.Prg1;
static uint8_t &Map119_Chr01 = Map119.Chr01;
static uint8_t &Map119_Chr23 = Map119.Chr23;
static uint8_t &Map119_Chr4 = Map119.Chr4;
static uint8_t &Map119_Chr5 = Map119.Chr5;
static uint8_t &Map119_Chr6 = Map119.Chr6;
static uint8_t &Map119_Chr7 = Map119.Chr7;
static uint8_t &Map119_IRQ_Enable = Map119.IRQ_Enable;
static uint8_t &Map119_IRQ_Counter = Map119.IRQ_Counter;
static uint8_t &Map119_IRQ_Latch = Map119.IRQ_Latch;

static constexpr StateField Map119_Fields[] = {
    STATE_VALUE(Map119_State, Reg, "Map119_Reg", 0, 255),
    STATE_VALUE(Map119_State, Prg0, "Map119_Prg0", 0, 255),
    STATE_VALUE(Map119_State, Prg1, "Map119_Prg1", 0, 255),
    STATE_VALUE(Map119_State, Chr01, "Map119_Chr01", 0, 254),
    STATE_VALUE(Map119_State, Chr23, "Map119_Chr23", 0, 254),
    STATE_VALUE(Map119_State, Chr4, "Map119_Chr4", 0, 255),
    STATE_VALUE(Map119_State, Chr5, "Map119_Chr5", 0, 255),
    STATE_VALUE(Map119_State, Chr6, "Map119_Chr6", 0, 255),
    STATE_VALUE(Map119_State, Chr7, "Map119_Chr7", 0, 255),
    STATE_VALUE(Map119_State, IRQ_Enable, "Map119_IRQ_Enable", 0, 1),
    STATE_VALUE(Map119_State, IRQ_Counter, "Map119_IRQ_Counter", 0, 255),
    STATE_VALUE(Map119_State, IRQ_Latch, "Map119_IRQ_Latch", 0, 255),
};

static const Mmc3like_Banks<uint8_t> kMap119_Banks = {&Map119_Prg0,  &Map119_Prg1, &Map119_Chr01,
                                                      &Map119_Chr23, &Map119_Chr4, &Map119_Chr5,
                                                      &Map119_Chr6,  &Map119_Chr7};

static void Map119_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map119_Reg[0], Map119_Prg0, Map119_Prg1);
}

// Each 1 KB slot on its own: bit 6 picks the board's 8 KB of pattern RAM (page v AND 7),
// otherwise pattern ROM. The RAM pages are shown also on an image without pattern ROM.
static void Map119_Set_PPU_Banks() {
    uint32_t slots[8];
    Mmc3like_Slots(kMap119_Banks, Map119_Reg[0], 0, slots);
    for (int i = 0; i < 8; ++i) {
        if (slots[i] & 0x40)
            PPUBANK[i] = PpuRamPage1K(slots[i] & 7);
        else
            Board_SetChrSlot1K(i, slots[i]);
    }
    Board_RefreshPatterns();
}

static void Map119_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map119_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map119_Set_PPU_Banks();
            Map119_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map119_Reg[0])) {
                Mmc3like_StoreBank(kMap119_Banks, Map119_Reg[0], byData);
                Map119_Set_CPU_Banks();
            } else if (C8() != 0) {
                Mmc3like_StoreBank(kMap119_Banks, Map119_Reg[0], byData);
                Map119_Set_PPU_Banks();
            }
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        case 0xC000: Map119_IRQ_Counter = byData; break;
        case 0xC001: Map119_IRQ_Latch = byData; break;
        case 0xE000:
            Map119_IRQ_Enable = 0;
            Map119_IRQ_Counter = Map119_IRQ_Latch;
            break;
        default: Map119_IRQ_Enable = 1; break;
    }
}

static void Map119_HSync() {
    Mmc3like_Underflow(Map119_IRQ_Enable, Map119_IRQ_Counter, Map119_IRQ_Latch);
}

void Map119_Init() {
    Board_Install(Map119_Init);
    MapperWrite = Map119_Write;
    MapperHSync = Map119_HSync;
    for (uint8_t &reg : Map119_Reg) reg = 0;
    Map119_Prg0 = 0;
    Map119_Prg1 = 1;
    Map119_Chr01 = 0;
    Map119_Chr23 = 2;
    Map119_Chr4 = 4;
    Map119_Chr5 = 5;
    Map119_Chr6 = 6;
    Map119_Chr7 = 7;
    Map119_IRQ_Enable = Map119_IRQ_Counter = Map119_IRQ_Latch = 0;
    BOARD_STRUCT(Map119, Map119_Fields);
    Map119_Set_CPU_Banks();
    Map119_Set_PPU_Banks();
    // The game fills the board's pattern RAM through the picture unit; without this its writes
    // would be dropped on the images that need the RAM, those with pattern ROM beside it. The
    // loop then also refreshes the decoded pattern cache at each frame start.
    byVramWriteEnable = 1;
}

}  // namespace ombrix
