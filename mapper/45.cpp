// Board 45: a multicart on board 4's registers with four outer registers filled through $6000.
#include <utility>
#include "mapper/45.h"
#include "mapper/mmc3like.h"

namespace ombrix {

Map45_State Map45;

// A program value above what the registers give (six bits, or eight with the outer base) is
// one of this image's two last pages, where the power-on layout starts windows 2 and 3; a mode
// change moves window 2's to window 0.
static bool Map45_ProgramValue(uint32_t v, uint32_t registers_give) {
    return v <= registers_give || v == P8() - 2 || v == P8() - 1;
}

static const char *Map45_Check(const void *candidate) {
    const Map45_State *c = static_cast<const Map45_State *>(candidate);
    if (!Map45_ProgramValue(c->Prg0, 0x3F)) return "Map45_Prg0";
    if (!Map45_ProgramValue(c->Prg2, 0x3F)) return "Map45_Prg2";
    // No bank-data target reaches window 3's register: it keeps the image's last page.
    if (c->Prg3 != P8() - 1) return "Map45_Prg3";
    for (uint32_t p : c->P)
        if (!Map45_ProgramValue(p, 0xFF)) return "Map45_P";
    return nullptr;
}

// The image-dependent power-on pages (P8 - 2 and P8 - 1, at most 508 and 509) bound the
// program fields; Map45_Check holds them to this image's. An effective pattern page is a
// register's 8 bits plus the 256-page half.
static constexpr StateField Map45_Fields[] = {
    STATE_VALUE(Map45_State, Prg0, "Map45_Prg0", 0, 508),
    STATE_VALUE(Map45_State, Prg1, "Map45_Prg1", 0, 63),
    STATE_VALUE(Map45_State, Prg2, "Map45_Prg2", 0, 508),
    STATE_VALUE(Map45_State, Prg3, "Map45_Prg3", 1, 509),
    STATE_VALUE(Map45_State, Chr0, "Map45_Chr0", 0, 254),
    STATE_VALUE(Map45_State, Chr1, "Map45_Chr1", 1, 255),
    STATE_VALUE(Map45_State, Chr2, "Map45_Chr2", 0, 254),
    STATE_VALUE(Map45_State, Chr3, "Map45_Chr3", 1, 255),
    STATE_VALUE(Map45_State, Chr4, "Map45_Chr4", 0, 255),
    STATE_VALUE(Map45_State, Chr5, "Map45_Chr5", 0, 255),
    STATE_VALUE(Map45_State, Chr6, "Map45_Chr6", 0, 255),
    STATE_VALUE(Map45_State, Chr7, "Map45_Chr7", 0, 255),
    STATE_VALUE(Map45_State, P, "Map45_P", 0, 509),
    STATE_VALUE(Map45_State, C, "Map45_C", 0, 511),
    STATE_VALUE(Map45_State, Regs, "Map45_Regs", 0, 255),
    STATE_VALUE(Map45_State, IRQ_Enable, "Map45_IRQ_Enable", 0, 1),
    STATE_VALUE(Map45_State, IRQ_Cnt, "Map45_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map45_State, IRQ_Latch, "Map45_IRQ_Latch", 0, 255),
    STATE_VALUE(Map45_State, Pad, "Map45_Pad", 0, 0),
};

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
    int swap = (Map45_Regs[6] & MMC3LIKE_SELECT_CHR_INVERT) ? 4 : 0;
    for (int i = 0; i < 8; ++i) {
        Map45_C[i] = ((*kMap45_Chr[i] & mask) | Map45_Regs[0]) + high;
        Board_SetChrSlot1K(i ^ swap, Map45_C[i]);
    }
    Board_RefreshPatterns();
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
    if (changed & MMC3LIKE_SELECT_PRG_MODE) {
        // The switchable page and the fixed second-last page trade windows.
        std::swap(Map45_Prg0, Map45_Prg2);
        std::swap(Map45_P[0], Map45_P[2]);
        Board_Prg8K(0, Map45_P[0]);
        Board_Prg8K(2, Map45_P[2]);
    }
    Map45_Regs[6] = byData;
    if (changed & MMC3LIKE_SELECT_CHR_INVERT) Map45_Set_PPU_Banks();
}

static void Map45_WriteBankData(uint8_t byData) {
    int target = Map45_Regs[6] & 7;
    if (target >= 6) {
        int w = target == 7 ? 1 : ((Map45_Regs[6] & MMC3LIKE_SELECT_PRG_MODE) ? 2 : 0);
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
    switch (Mmc3like_RegisterKey(wAddr)) {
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
    BOARD_STRUCT_CHECKED(Map45, Map45_Fields, Map45_Check);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
