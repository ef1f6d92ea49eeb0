// Board 118: board 4's bank registers; bit 7 of a pattern write chooses the one-screen page.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map118_State {
    uint32_t Prg0;       // program page of bank register 6
    uint32_t Prg1;       // program page of bank register 7
    uint32_t Chr0;       // page of slot 0 before the inversion: register 0's 2 KB, even half
    uint32_t Chr1;       // its odd half (slot 1)
    uint32_t Chr2;       // page of slot 2: register 1's 2 KB, even half
    uint32_t Chr3;       // its odd half (slot 3)
    uint32_t Chr4;       // page of slot 4: 1 KB register 2
    uint32_t Chr5;       // page of slot 5: 1 KB register 3
    uint32_t Chr6;       // page of slot 6: 1 KB register 4
    uint32_t Chr7;       // page of slot 7: 1 KB register 5
    uint8_t Regs[8];     // last value of each register; [0] is the bank select
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
    uint8_t Pad;         // unused: no hidden padding
};
static Map118_State Map118;
static uint32_t &Map118_Prg0 = Map118.Prg0;
static uint32_t &Map118_Prg1 = Map118.Prg1;
static uint32_t &Map118_Chr0 = Map118.Chr0;
static uint32_t &Map118_Chr1 = Map118.Chr1;
static uint32_t &Map118_Chr2 = Map118.Chr2;
static uint32_t &Map118_Chr3 = Map118.Chr3;
static uint32_t &Map118_Chr4 = Map118.Chr4;
static uint32_t &Map118_Chr5 = Map118.Chr5;
static uint32_t &Map118_Chr6 = Map118.Chr6;
static uint32_t &Map118_Chr7 = Map118.Chr7;
static auto &Map118_Regs = Map118.Regs;
static uint8_t &Map118_IRQ_Enable = Map118.IRQ_Enable;
static uint8_t &Map118_IRQ_Cnt = Map118.IRQ_Cnt;
static uint8_t &Map118_IRQ_Latch = Map118.IRQ_Latch;

static constexpr StateField Map118_Fields[] = {
    STATE_VALUE(Map118_State, Prg0, "Map118_Prg0", 0, 255),
    STATE_VALUE(Map118_State, Prg1, "Map118_Prg1", 0, 255),
    STATE_VALUE(Map118_State, Chr0, "Map118_Chr0", 0, 254),
    STATE_VALUE(Map118_State, Chr1, "Map118_Chr1", 1, 255),
    STATE_VALUE(Map118_State, Chr2, "Map118_Chr2", 0, 254),
    STATE_VALUE(Map118_State, Chr3, "Map118_Chr3", 1, 255),
    STATE_VALUE(Map118_State, Chr4, "Map118_Chr4", 0, 255),
    STATE_VALUE(Map118_State, Chr5, "Map118_Chr5", 0, 255),
    STATE_VALUE(Map118_State, Chr6, "Map118_Chr6", 0, 255),
    STATE_VALUE(Map118_State, Chr7, "Map118_Chr7", 0, 255),
    STATE_VALUE(Map118_State, Regs, "Map118_Regs", 0, 255),
    STATE_VALUE(Map118_State, IRQ_Enable, "Map118_IRQ_Enable", 0, 1),
    STATE_VALUE(Map118_State, IRQ_Cnt, "Map118_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map118_State, IRQ_Latch, "Map118_IRQ_Latch", 0, 255),
    STATE_VALUE(Map118_State, Pad, "Map118_Pad", 0, 0),
};

static uint32_t *const kMap118_Chr[8] = {&Map118_Chr0, &Map118_Chr1, &Map118_Chr2, &Map118_Chr3,
                                         &Map118_Chr4, &Map118_Chr5, &Map118_Chr6, &Map118_Chr7};

static void Map118_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map118_Regs[0], Map118_Prg0, Map118_Prg1);
}

static void Map118_Set_PPU_Banks() {
    if (C8() == 0) return;
    uint32_t regs[8];
    for (int i = 0; i < 8; ++i) regs[i] = *kMap118_Chr[i];
    Mmc3like_MapPattern8(regs, Map118_Regs[0]);
}

static void Map118_WriteBankData(uint8_t byData) {
    int target = Map118_Regs[0] & 7;
    // The mask leaves 0-7, so this means 6 or 7; program writes leave the mirroring alone.
    if (target >= 6) {
        (target == 6 ? Map118_Prg0 : Map118_Prg1) = byData;
        Map118_Set_CPU_Banks();
        return;
    }
    // The pattern line A17 drives the name-table select, whatever the header says.
    Ombrix_Mirroring((byData & 0x80) ? MIRROR_SCREEN_A : MIRROR_SCREEN_B);
    // Placed after the mirroring, which must change even without pattern ROM; the pattern
    // registers then keep their old values.
    if (C8() == 0) return;
    // Target 0 with $85 selects screen A and sets Chr0 = $84, Chr1 = $85: bit 7 also stays in the
    // page number.
    if (target < 2) {
        *kMap118_Chr[2 * target] = byData & 0xFEu;
        *kMap118_Chr[2 * target + 1] = (byData & 0xFEu) + 1;
    } else {
        *kMap118_Chr[target + 2] = byData;
    }
    Map118_Set_PPU_Banks();
}

static void Map118_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map118_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map118_Set_PPU_Banks();
            Map118_Set_CPU_Banks();
            break;
        case 0x8001: Map118_WriteBankData(byData); break;
        case 0xA000:
        case 0xA001: break;  // the mirroring comes from the pattern registers
        case 0xC000: Map118_IRQ_Cnt = byData; break;
        case 0xC001: Map118_IRQ_Latch = byData; break;
        case 0xE000: Map118_IRQ_Enable = 0; break;
        default: Map118_IRQ_Enable = 1; break;
    }
}

static void Map118_HSync() {
    Mmc3like_Underflow(Map118_IRQ_Enable, Map118_IRQ_Cnt, Map118_IRQ_Latch);
}

void Map118_Init() {
    Board_Install(Map118_Init);
    MapperWrite = Map118_Write;
    MapperHSync = Map118_HSync;
    for (uint8_t &reg : Map118_Regs) reg = 0;
    Map118_Prg0 = 0;
    Map118_Prg1 = 1;
    for (int i = 0; i < 8; ++i) *kMap118_Chr[i] = static_cast<uint32_t>(i);
    Map118_IRQ_Enable = Map118_IRQ_Cnt = Map118_IRQ_Latch = 0;
    BOARD_STRUCT(Map118, Map118_Fields);
    Map118_Set_CPU_Banks();
    Map118_Set_PPU_Banks();
}

}  // namespace ombrix
