// Board 119: board 4's registers in bytes; a pattern value with bit 6 set shows pattern RAM.
#include "core/state.h"
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map119_Reg[8];
uint8_t Map119_Prg0, Map119_Prg1;
uint8_t Map119_Chr01, Map119_Chr23;
uint8_t Map119_Chr4, Map119_Chr5, Map119_Chr6, Map119_Chr7;
uint8_t Map119_IRQ_Enable;
uint8_t Map119_IRQ_Counter;
uint8_t Map119_IRQ_Latch;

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
    BOARD_STATE(Map119_Reg);
    BOARD_STATE(Map119_Prg0);
    BOARD_STATE(Map119_Prg1);
    BOARD_STATE(Map119_Chr01);
    BOARD_STATE(Map119_Chr23);
    BOARD_STATE(Map119_Chr4);
    BOARD_STATE(Map119_Chr5);
    BOARD_STATE(Map119_Chr6);
    BOARD_STATE(Map119_Chr7);
    BOARD_STATE(Map119_IRQ_Enable);
    BOARD_STATE(Map119_IRQ_Counter);
    BOARD_STATE(Map119_IRQ_Latch);
    Map119_Set_CPU_Banks();
    Map119_Set_PPU_Banks();
    // The game fills the board's pattern RAM through the picture unit; without this its writes
    // would be dropped on the images that need the RAM, those with pattern ROM beside it. The
    // loop then also refreshes the decoded pattern cache at each frame start.
    byVramWriteEnable = 1;
}

}  // namespace ombrix
