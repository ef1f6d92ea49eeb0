// Board 45: a multicart on board 4's registers with four outer registers filled through $6000.
#include <utility>
#include "mapper/45.h"
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map45_Regs[7];  // 0-3 outer registers, 5 next outer index, 6 bank select
uint32_t Map45_Prg0, Map45_Prg1, Map45_Prg2, Map45_Prg3;
uint32_t Map45_Chr0, Map45_Chr1, Map45_Chr2, Map45_Chr3;
uint32_t Map45_Chr4, Map45_Chr5, Map45_Chr6, Map45_Chr7;
uint32_t Map45_P[4];  // effective program page of each window
uint32_t Map45_C[8];  // effective pattern page of each register
uint8_t Map45_IRQ_Enable;
uint8_t Map45_IRQ_Cnt;
uint8_t Map45_IRQ_Latch;

static uint32_t *const kMap45_Prg[4] = {&Map45_Prg0, &Map45_Prg1, &Map45_Prg2, &Map45_Prg3};
static uint32_t *const kMap45_Chr[8] = {&Map45_Chr0, &Map45_Chr1, &Map45_Chr2, &Map45_Chr3,
                                        &Map45_Chr4, &Map45_Chr5, &Map45_Chr6, &Map45_Chr7};

// Register 2's low nibble picks how many low pattern bits the game's own registers keep.
static const uint8_t kMap45_ChrMask[16] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                           0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFF};

// Window w from its raw register: the masked-off bits give way to the outer program base.
static void Map45_MapSlot(int w) {
    uint32_t raw = *kMap45_Prg[w] & 0x3F;
    Map45_P[w] = (raw & ~(Map45_Regs[3] & 0x3Fu)) | Map45_Regs[1];
    Board_Prg8K(w, Map45_P[w]);
}

// Every pattern register through the outer mask and base; bit 7 of the select swaps halves.
static void Map45_Set_PPU_Banks() {
    uint32_t mask = kMap45_ChrMask[Map45_Regs[2] & 0x0F];
    uint32_t high = (Map45_Regs[2] & 0x10) ? 256 : 0;
    int swap = (Map45_Regs[6] & MAP4_SELECT_CHR_INVERT) ? 4 : 0;
    for (int i = 0; i < 8; ++i) {
        Map45_C[i] = ((*kMap45_Chr[i] & mask) | Map45_Regs[0]) + high;
        ChrBank1K(i ^ swap, Map45_C[i]);
    }
    Ombrix_SetupChr();
}

// $6000 fills the outer registers in turn; there is no lock.
static void Map45_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    // Two bits of index; a restored state holding more still lands on an outer register.
    int k = Map45_Regs[5] & 3;
    Map45_Regs[k] = byData;
    Map45_Regs[5] = static_cast<uint8_t>((k + 1) & 3);
    for (int w = 0; w < 4; ++w) Map45_MapSlot(w);
    Map45_Set_PPU_Banks();
}

static void Map45_WriteSelect(uint8_t byData) {
    uint8_t changed = Map45_Regs[6] ^ byData;
    if (changed & MAP4_SELECT_PRG_MODE) {
        // The switchable page and the fixed second-last page trade windows.
        std::swap(Map45_Prg0, Map45_Prg2);
        std::swap(Map45_P[0], Map45_P[2]);
        Board_Prg8K(0, Map45_P[0]);
        Board_Prg8K(2, Map45_P[2]);
    }
    Map45_Regs[6] = byData;
    if (changed & MAP4_SELECT_CHR_INVERT) Map45_Set_PPU_Banks();
}

static void Map45_WriteBankData(uint8_t byData) {
    int target = Map45_Regs[6] & 7;
    if (target >= 6) {
        int w = target == 7 ? 1 : ((Map45_Regs[6] & MAP4_SELECT_PRG_MODE) ? 2 : 0);
        *kMap45_Prg[w] = byData & 0x3Fu;
        Map45_MapSlot(w);
        return;
    }
    if (target < 2) {
        *kMap45_Chr[2 * target] = byData & 0xFEu;
        *kMap45_Chr[2 * target + 1] = (byData & 0xFEu) | 1;
    } else {
        *kMap45_Chr[target + 2] = byData;
    }
    Map45_Set_PPU_Banks();
}

static void Map45_Write(uint16_t wAddr, uint8_t byData) {
    switch (Map4_RegisterKey(wAddr)) {
        case 0x8000: Map45_WriteSelect(byData); break;
        case 0x8001: Map45_WriteBankData(byData); break;
        case 0xA000: Ombrix_Mirroring((byData & 1) ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0xA001: break;
        case 0xC000: Map45_IRQ_Cnt = byData; break;
        case 0xC001: Map45_IRQ_Latch = byData; break;
        case 0xE000: Map45_IRQ_Enable = 0; break;
        default: Map45_IRQ_Enable = 1; break;
    }
}

static void Map45_HSync() { Mmc3like_Underflow(Map45_IRQ_Enable, Map45_IRQ_Cnt, Map45_IRQ_Latch); }

void Map45_Init() {
    Board_Install(Map45_Init);
    MapperWrite = Map45_Write;
    MapperSram = Map45_Sram;
    MapperHSync = Map45_HSync;
    for (uint8_t &reg : Map45_Regs) reg = 0;
    const uint32_t prg[4] = {0, 1, P8() - 2, P8() - 1};
    for (int w = 0; w < 4; ++w) *kMap45_Prg[w] = Map45_P[w] = prg[w];
    for (int i = 0; i < 8; ++i) *kMap45_Chr[i] = Map45_C[i] = static_cast<uint32_t>(i);
    Map45_IRQ_Enable = Map45_IRQ_Cnt = Map45_IRQ_Latch = 0;
    BOARD_STATE(Map45_Regs);
    BOARD_STATE(Map45_Prg0);
    BOARD_STATE(Map45_Prg1);
    BOARD_STATE(Map45_Prg2);
    BOARD_STATE(Map45_Prg3);
    BOARD_STATE(Map45_Chr0);
    BOARD_STATE(Map45_Chr1);
    BOARD_STATE(Map45_Chr2);
    BOARD_STATE(Map45_Chr3);
    BOARD_STATE(Map45_Chr4);
    BOARD_STATE(Map45_Chr5);
    BOARD_STATE(Map45_Chr6);
    BOARD_STATE(Map45_Chr7);
    BOARD_STATE(Map45_P);
    BOARD_STATE(Map45_C);
    BOARD_STATE(Map45_IRQ_Enable);
    BOARD_STATE(Map45_IRQ_Cnt);
    BOARD_STATE(Map45_IRQ_Latch);
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
