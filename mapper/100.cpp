// Board 100: board 4's registers with every program and pattern slot addressable on its own.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map100_State {
    uint8_t Reg[8];      // last value of each register; [0] is the bank select
    uint8_t Prg0;        // program page at $8000
    uint8_t Prg1;        // program page at $A000
    uint8_t Prg2;        // program page at $C000
    uint8_t Prg3;        // program page at $E000
    uint8_t Chr0;        // pattern page of slot 0
    uint8_t Chr1;        // pattern page of slot 1
    uint8_t Chr2;        // pattern page of slot 2
    uint8_t Chr3;        // pattern page of slot 3
    uint8_t Chr4;        // pattern page of slot 4
    uint8_t Chr5;        // pattern page of slot 5
    uint8_t Chr6;        // pattern page of slot 6
    uint8_t Chr7;        // pattern page of slot 7
    uint8_t IRQ_Enable;  // 0xFF: the counter counts and requests; 0: it is off
    uint8_t IRQ_Cnt;     // the line counter
    uint8_t IRQ_Latch;   // its reload value
};
static Map100_State Map100;
static auto &Map100_Reg = Map100.Reg;
static uint8_t &Map100_Prg0 = Map100.Prg0;
static uint8_t &Map100_Prg1 = Map100.Prg1;
static uint8_t &Map100_Prg2 = Map100.Prg2;
static uint8_t &Map100_Prg3 = Map100.Prg3;
static uint8_t &Map100_Chr0 = Map100.Chr0;
static uint8_t &Map100_Chr1 = Map100.Chr1;
static uint8_t &Map100_Chr2 = Map100.Chr2;
static uint8_t &Map100_Chr3 = Map100.Chr3;
static uint8_t &Map100_Chr4 = Map100.Chr4;
static uint8_t &Map100_Chr5 = Map100.Chr5;
static uint8_t &Map100_Chr6 = Map100.Chr6;
static uint8_t &Map100_Chr7 = Map100.Chr7;
static uint8_t &Map100_IRQ_Enable = Map100.IRQ_Enable;
static uint8_t &Map100_IRQ_Cnt = Map100.IRQ_Cnt;
static uint8_t &Map100_IRQ_Latch = Map100.IRQ_Latch;

static constexpr StateField Map100_Fields[] = {
    STATE_VALUE(Map100_State, Reg, "Map100_Reg", 0, 255),
    STATE_VALUE(Map100_State, Prg0, "Map100_Prg0", 0, 255),
    STATE_VALUE(Map100_State, Prg1, "Map100_Prg1", 0, 255),
    STATE_VALUE(Map100_State, Prg2, "Map100_Prg2", 0, 255),
    STATE_VALUE(Map100_State, Prg3, "Map100_Prg3", 0, 255),
    STATE_VALUE(Map100_State, Chr0, "Map100_Chr0", 0, 255),
    STATE_VALUE(Map100_State, Chr1, "Map100_Chr1", 0, 255),
    STATE_VALUE(Map100_State, Chr2, "Map100_Chr2", 0, 255),
    STATE_VALUE(Map100_State, Chr3, "Map100_Chr3", 0, 255),
    STATE_VALUE(Map100_State, Chr4, "Map100_Chr4", 0, 255),
    STATE_VALUE(Map100_State, Chr5, "Map100_Chr5", 0, 255),
    STATE_VALUE(Map100_State, Chr6, "Map100_Chr6", 0, 255),
    STATE_VALUE(Map100_State, Chr7, "Map100_Chr7", 0, 255),
    STATE_VALUE(Map100_State, IRQ_Enable, "Map100_IRQ_Enable", 0, 255),
    STATE_VALUE(Map100_State, IRQ_Cnt, "Map100_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map100_State, IRQ_Latch, "Map100_IRQ_Latch", 0, 255),
};

static uint8_t *const kMap100_Prg[4] = {&Map100_Prg0, &Map100_Prg1, &Map100_Prg2, &Map100_Prg3};
static uint8_t *const kMap100_Chr[8] = {&Map100_Chr0, &Map100_Chr1, &Map100_Chr2, &Map100_Chr3,
                                        &Map100_Chr4, &Map100_Chr5, &Map100_Chr6, &Map100_Chr7};

static void Map100_Set_CPU_Banks() {
    for (int w = 0; w < 4; ++w) Board_Prg8K(w, *kMap100_Prg[w]);
}

// Slot i always shows register i; there is no inversion.
static void Map100_Set_PPU_Banks() {
    for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, *kMap100_Chr[i]);
    Board_RefreshPatterns();
}

// A 2 KB target: registers first and first + 1 on an even page and the next.
static void Map100_Pair(int first, uint8_t byData) {
    *kMap100_Chr[first] = byData & 0xFE;
    *kMap100_Chr[first + 1] = (byData & 0xFE) | 1;
}

// The target is the bank select AND $C7: bit 6 reaches the two fixed windows, bit 7 swaps
// which half of the pattern space the 2 KB and 1 KB targets address.
static void Map100_WriteBankData(uint8_t byData) {
    uint8_t target = Map100_Reg[0] & 0xC7;
    switch (target) {
        case 0x06: Map100_Prg0 = byData; break;
        case 0x07: Map100_Prg1 = byData; break;
        case 0x46: Map100_Prg2 = byData; break;
        case 0x47: Map100_Prg3 = byData; break;
        default: {
            bool pattern = target <= 0x05 || (target >= 0x80 && target <= 0x85);
            if (!pattern || C8() == 0) return;
            int t = target & 7;
            int half = (target & 0x80) ? 4 : 0;
            if (t < 2)
                Map100_Pair(half + 2 * t, byData);
            else
                *kMap100_Chr[(half ^ 4) + t - 2] = byData;
            Map100_Set_PPU_Banks();
            return;
        }
    }
    Map100_Set_CPU_Banks();
}

static void Map100_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map100_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000: break;  // no mode bits: the select only chooses the target
        case 0x8001: Map100_WriteBankData(byData); break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        case 0xC000: Map100_IRQ_Cnt = byData; break;
        case 0xC001: Map100_IRQ_Latch = byData; break;
        case 0xE000: Map100_IRQ_Enable = 0; break;
        default: Map100_IRQ_Enable = 0xFF; break;
    }
}

static void Map100_HSync() {
    Mmc3like_Underflow(Map100_IRQ_Enable, Map100_IRQ_Cnt, Map100_IRQ_Latch);
}

void Map100_Init() {
    Board_Install(Map100_Init);
    MapperWrite = Map100_Write;
    MapperHSync = Map100_HSync;
    for (uint8_t &reg : Map100_Reg) reg = 0;
    Map100_Prg0 = 0;
    Map100_Prg1 = 1;
    Map100_Prg2 = static_cast<uint8_t>(P8() - 2);
    Map100_Prg3 = static_cast<uint8_t>(P8() - 1);
    for (int i = 0; i < 8; ++i) *kMap100_Chr[i] = static_cast<uint8_t>(i);
    Map100_IRQ_Enable = Map100_IRQ_Cnt = Map100_IRQ_Latch = 0;
    BOARD_STRUCT(Map100, Map100_Fields);
    Map100_Set_CPU_Banks();
    if (C8() != 0) Map100_Set_PPU_Banks();
}

}  // namespace ombrix
