// Board 100: board 4's registers with every program and pattern slot addressable on its own.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map100_Reg[8];
uint8_t Map100_Prg0, Map100_Prg1, Map100_Prg2, Map100_Prg3;
uint8_t Map100_Chr0, Map100_Chr1, Map100_Chr2, Map100_Chr3;
uint8_t Map100_Chr4, Map100_Chr5, Map100_Chr6, Map100_Chr7;
uint8_t Map100_IRQ_Enable;
uint8_t Map100_IRQ_Cnt;
uint8_t Map100_IRQ_Latch;

static uint8_t *const kMap100_Prg[4] = {&Map100_Prg0, &Map100_Prg1, &Map100_Prg2, &Map100_Prg3};
static uint8_t *const kMap100_Chr[8] = {&Map100_Chr0, &Map100_Chr1, &Map100_Chr2, &Map100_Chr3,
                                        &Map100_Chr4, &Map100_Chr5, &Map100_Chr6, &Map100_Chr7};

static void Map100_Set_CPU_Banks() {
    for (int w = 0; w < 4; ++w) Board_Prg8K(w, *kMap100_Prg[w]);
}

// Slot i always shows register i; there is no inversion.
static void Map100_Set_PPU_Banks() {
    for (int i = 0; i < 8; ++i) ChrBank1K(i, *kMap100_Chr[i]);
    Ombrix_SetupChr();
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
    uint16_t key = Map4_RegisterKey(wAddr);
    Map100_Reg[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000: break;  // no mode bits: the select only chooses the target
        case 0x8001: Map100_WriteBankData(byData); break;
        case 0xA000: Map4_WriteMirroring(byData); break;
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
    BOARD_STATE(Map100_Reg);
    BOARD_STATE(Map100_Prg0);
    BOARD_STATE(Map100_Prg1);
    BOARD_STATE(Map100_Prg2);
    BOARD_STATE(Map100_Prg3);
    BOARD_STATE(Map100_Chr0);
    BOARD_STATE(Map100_Chr1);
    BOARD_STATE(Map100_Chr2);
    BOARD_STATE(Map100_Chr3);
    BOARD_STATE(Map100_Chr4);
    BOARD_STATE(Map100_Chr5);
    BOARD_STATE(Map100_Chr6);
    BOARD_STATE(Map100_Chr7);
    BOARD_STATE(Map100_IRQ_Enable);
    BOARD_STATE(Map100_IRQ_Cnt);
    BOARD_STATE(Map100_IRQ_Latch);
    Map100_Set_CPU_Banks();
    if (C8() != 0) Map100_Set_PPU_Banks();
}

}  // namespace ombrix
