// Board 1: four 5-bit registers loaded one bit per write, with the 512 KB and 1024 KB variants.
#include "mapper/1.h"
#include "mapper/board.h"

namespace ombrix {

Map1_State Map1;

// The largest 256 KB block each variant selects: the ordinary board has one block, the
// 512 KB variant two, the 1024 KB variant four.
constexpr uint32_t kMap1_MaxBase[3] = {0, 1, 3};

// The bank variables hold b to b + 3 (b at most 62), the fixed pages, or the image's last
// pages (at most 509: 255 units of 16 KB).
static constexpr StateField Map1_Fields[] = {
    STATE_VALUE(Map1_State, Cnt, "Map1_Cnt", 0, 4),
    STATE_VALUE(Map1_State, Size, "Map1_Size", 0, 2),
    STATE_VALUE(Map1_State, Base256K, "Map1_256K_base", 0, 3),
    STATE_VALUE(Map1_State, Swap, "Map1_swap", 0, 1),
    STATE_VALUE(Map1_State, Bank1, "Map1_bank1", 0, 509),
    STATE_VALUE(Map1_State, Bank2, "Map1_bank2", 0, 509),
    STATE_VALUE(Map1_State, Bank3, "Map1_bank3", 0, 509),
    STATE_VALUE(Map1_State, Bank4, "Map1_bank4", 0, 509),
    STATE_VALUE(Map1_State, HI1, "Map1_HI1", 0, 508),
    STATE_VALUE(Map1_State, HI2, "Map1_HI2", 1, 509),
    STATE_VALUE(Map1_State, Last_Write_Addr, "Map1_Last_Write_Addr", 0, 0xFFFF),
    STATE_VALUE(Map1_State, Regs, "Map1_Regs", 0, 31),
    STATE_VALUE(Map1_State, Latch, "Map1_Latch", 0, 31),
    STATE_VALUE(Map1_State, Pad, "Map1_Pad", 0, 0),
};

// The variant and its fixed pages come from the image, not from the game: a state of the
// same image holds the ones this image's init gave, and a block its variant can select.
static const char *Map1_Check(const void *candidate) {
    const Map1_State *c = static_cast<const Map1_State *>(candidate);
    if (c->Size != Map1.Size) return "Map1_Size";
    if (c->HI1 != Map1.HI1) return "Map1_HI1";
    if (c->HI2 != Map1.HI2) return "Map1_HI2";
    if (c->Base256K > kMap1_MaxBase[c->Size]) return "Map1_256K_base";
    return nullptr;
}

namespace {

constexpr uint8_t kControlFixLast = 0x04;  // 16 KB mode: $C000 fixed rather than $8000
constexpr uint8_t kControlPrg16K = 0x08;
constexpr uint8_t kControlChr4K = 0x10;
// Control bits 0-1 to mirroring mode: one screen first page, second page, vertical, horizontal.
constexpr int kMirroring[4] = {MIRROR_SCREEN_A, MIRROR_SCREEN_B, MIRROR_VERTICAL,
                               MIRROR_HORIZONTAL};

uint8_t Control() { return Map1_Regs[0]; }

// Only the low 5 bits of a bank variable count: the 256 KB block gives the rest.
uint32_t ProgramPage(uint32_t bank) { return (bank & 0x1F) + 32 * Map1_256K_base; }

void ClearLatch() {
    Map1_Latch = 0;
    Map1_Cnt = 0;
}

void WriteControl() { Ombrix_Mirroring(kMirroring[Control() & 3]); }

void WriteProgramBank() {
    uint32_t b = (Map1_Regs[3] * 2u) & 0xFE;
    if (!(Control() & kControlPrg16K)) {
        Map1_bank1 = b;
        Map1_bank2 = b + 1;
        // The larger variants keep their upper banks in 32 KB mode.
        if (Map1_Size == 0) {
            Map1_bank3 = b + 2;
            Map1_bank4 = b + 3;
        }
    } else if (Control() & kControlFixLast) {
        Map1_bank1 = b;
        Map1_bank2 = b + 1;
        Map1_bank3 = Map1_HI1;
        Map1_bank4 = Map1_HI2;
    } else if (Map1_Size == 0) {
        Map1_bank1 = 0;
        Map1_bank2 = 1;
        Map1_bank3 = b;
        Map1_bank4 = b + 1;
    }
    Map1_set_ROM_banks();
}

// Pattern ROM pages from 4 KB unit b: count pages starting at slot first.
void MapPatternRom(int first, int count, uint32_t b) { Board_Chr(first, count, (b & 0x3F) * 4); }

// On the 1024 KB variant the block only moves on the second of two qualifying writes.
bool SecondOfPair() {
    if (Map1_swap == 0) {
        Map1_swap = 1;
        return false;
    }
    Map1_swap = 0;
    return true;
}

void WritePatternBank0() {
    uint8_t b = Map1_Regs[1];
    if (Map1_Size == 2) {
        if (!(Control() & kControlChr4K)) {
            Map1_256K_base = (b & 0x10) ? 3 : 0;
            Map1_set_ROM_banks();
        } else if (SecondOfPair()) {
            Map1_256K_base = (b >> 4) & 1;
            if (Control() & kControlPrg16K) Map1_256K_base |= (Map1_Regs[2] >> 3) & 2;
            Map1_set_ROM_banks();
        }
        return;
    }
    if (C8() == 0) {
        if (Map1_Size == 1) {
            Map1_256K_base = (b >> 4) & 1;
            Map1_set_ROM_banks();
        }
        return;
    }
    MapPatternRom(0, (Control() & kControlChr4K) ? 4 : 8, b);
}

void WritePatternBank1() {
    uint8_t b = Map1_Regs[2];
    if (Map1_Size == 2 && (Control() & kControlPrg16K) && SecondOfPair()) {
        Map1_256K_base = ((b >> 3) & 2) | ((Map1_Regs[1] >> 4) & 1);
        Map1_set_ROM_banks();
    }
    if (!(Control() & kControlChr4K)) return;
    if (C8() != 0) {
        MapPatternRom(4, 4, b);
    } else {
        // PPURAM has 16 pages; bank numbers 4-7 wrap onto its start rather than run past it.
        Board_ChrRam(4, 4, (b & 7u) * 4);
    }
}

}  // namespace

void Map1_set_ROM_banks() {
    Board_Prg8K(0, ProgramPage(Map1_bank1));
    Board_Prg8K(1, ProgramPage(Map1_bank2));
    Board_Prg8K(2, ProgramPage(Map1_bank3));
    Board_Prg8K(3, ProgramPage(Map1_bank4));
}

void Map1_Init() {
    Board_Install(Map1_Init);
    MapperWrite = Map1_Write;

    Map1_Regs[0] = 0x0C;
    Map1_Regs[1] = Map1_Regs[2] = Map1_Regs[3] = 0;
    ClearLatch();

    if (P16() == 64 || P16() == 32) {
        Map1_Size = P16() == 64 ? 2 : 1;
        Map1_HI1 = 30;
        Map1_HI2 = 31;
    } else {
        Map1_Size = 0;
        Map1_HI1 = P8() - 2;
        Map1_HI2 = P8() - 1;
    }
    Map1_swap = 0;
    Map1_256K_base = 0;
    Map1_bank1 = 0;
    Map1_bank2 = 1;
    Map1_bank3 = Map1_HI1;
    Map1_bank4 = Map1_HI2;
    // First and last 16 KB of the first 256 KB. An image with pattern ROM shows its first
    // 8 KB from power-on: its pattern RAM pages cannot be written, so a program that never
    // loads a pattern register would otherwise show nothing at all.
    Map1_set_ROM_banks();
    Board_ChrPowerOn();
    BOARD_STRUCT_CHECKED(Map1, Map1_Fields, Map1_Check);
}

void Map1_Write(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0x6000) != (Map1_Last_Write_Addr & 0x6000)) ClearLatch();
    Map1_Last_Write_Addr = wAddr;

    if (byData & 0x80) {
        ClearLatch();
        return;
    }
    if (byData & 1) Map1_Latch = static_cast<uint8_t>(Map1_Latch | (1u << Map1_Cnt));
    if (++Map1_Cnt <= 4) return;

    int reg = (wAddr >> 13) & 3;
    Map1_Regs[reg] = Map1_Latch;
    ClearLatch();
    switch (reg) {
        case 0: WriteControl(); break;
        case 1: WritePatternBank0(); break;
        case 2: WritePatternBank1(); break;
        default: WriteProgramBank(); break;
    }
}

void Map1_ClearCarriedState() { Map1_Last_Write_Addr = 0; }

}  // namespace ombrix
