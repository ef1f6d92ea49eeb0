// The one-latch boards: banks after each write, power-on layouts, reductions and 8-bit cuts.
#include <gtest/gtest.h>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// SRAMBANK on the cartridge RAM rather than on a program page.
constexpr int kCartRam = -1;

using Pages = std::vector<int>;
const Pages kHorizontal = {8, 8, 9, 9};
const Pages kVertical = {8, 9, 8, 9};
const Pages kScreenA = {8, 8, 8, 8};
const Pages kScreenB = {9, 9, 9, 9};
const Pages kRamPattern = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)};
const Pages kChr0 = {0, 1, 2, 3, 4, 5, 6, 7};

struct Poke {
    uint16_t addr;
    uint8_t value;
};

struct Case {
    int board;
    uint8_t prg16, chr8;
    std::vector<Poke> writes;
    Pages prg;                       // 8 KB program page in each window
    Pages chr;                       // pattern page in each of entries 0-7
    Pages nametables = kHorizontal;  // the images' header asks for horizontal mirroring
    int sram = kCartRam;             // program page behind SRAMBANK
};

Pages PageRun(int first, int count) {
    Pages pages;
    for (int i = 0; i < count; ++i) pages.push_back(first + i);
    return pages;
}

Pages Concat(std::initializer_list<Pages> parts) {
    Pages all;
    for (const Pages &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Page numbers from the pointers: the numbers stored in the pages repeat past page 255,
// and the large images of the 8-bit cases have 510 pages.

int SramBankPage() {
    return SRAMBANK == SRAM ? kCartRam : static_cast<int>((SRAMBANK - ROM) / 0x2000);
}

std::string Describe(const Case &c) {
    std::string text = "board " + std::to_string(c.board) + ", P16 " + std::to_string(c.prg16) +
                       ", C8 " + std::to_string(c.chr8) + ", writes:";
    char buf[16];
    for (const Poke &w : c.writes) {
        std::snprintf(buf, sizeof buf, " $%04X=$%02X", w.addr, w.value);
        text += buf;
    }
    return text;
}

void CheckCase(const Case &c) {
    SCOPED_TRACE(Describe(c));
    ASSERT_EQ(LoadImage(MakeBoardImage(c.board, c.prg16, c.chr8)), 0);
    ASSERT_EQ(MapperNo, c.board);
    for (const Poke &w : c.writes) K6502_Write(w.addr, w.value);
    EXPECT_EQ(ProgramWindowPages(), c.prg);
    // The numbers stored in the pages agree with the pointers.
    Pages stored = ProgramPages();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stored[i], c.prg[i] & 0xFF) << "window " << i;
    EXPECT_EQ(PatternSlots(), c.chr);
    EXPECT_EQ(NameTablePages(), c.nametables);
    EXPECT_EQ(SramBankPage(), c.sram);
}

// Default images: P16 = 8 (pages 0-15) and C8 = 4 (pattern pages 0-31) unless a row says
// otherwise; the odd sizes show where a reduction happens and how the pages past it wrap.
const std::vector<Case> kCases = {
    // Board 2: 16 KB at $8000, bank mod P16, page cut to 8 bits by & $FE.
    {2, 8, 0, {}, {0, 1, 14, 15}, kRamPattern},
    {2, 8, 0, {{0x8000, 9}}, {2, 3, 14, 15}, kRamPattern},
    {2, 8, 0, {{0xC123, 3}}, {6, 7, 14, 15}, kRamPattern},
    {2, 3, 0, {{0xFFFF, 4}}, {2, 3, 4, 5}, kRamPattern},
    {2, 1, 0, {{0x8000, 5}}, {0, 1, 0, 1}, kRamPattern},
    {2, 255, 0, {{0x8000, 200}}, {144, 145, 508, 509}, kRamPattern},

    // Board 3: 8 KB pattern bank mod C8; a 16 KB program appears twice.
    {3, 2, 4, {}, {0, 1, 2, 3}, kChr0},
    {3, 2, 4, {{0x8000, 6}}, {0, 1, 2, 3}, PageRun(16, 8)},
    {3, 2, 4, {{0xFFFF, 1}}, {0, 1, 2, 3}, PageRun(8, 8)},
    {3, 2, 3, {{0x8000, 5}}, {0, 1, 2, 3}, PageRun(16, 8)},
    {3, 1, 4, {}, {0, 1, 0, 1}, kChr0},
    // 512 KB of pattern ROM: the bank is cut to 8 bits, its eight pages are not.
    {3, 2, 64, {{0x8000, 40}}, {0, 1, 2, 3}, PageRun(320, 8)},

    // Board 7: 32 KB bank (4 x v) mod P8, one screen from bit 4.
    {7, 8, 0, {}, {0, 1, 2, 3}, kRamPattern},
    {7, 8, 0, {{0x8000, 0x13}}, {12, 13, 14, 15}, kRamPattern, kScreenB},
    {7, 8, 0, {{0xE000, 0x05}}, {4, 5, 6, 7}, kRamPattern, kScreenA},
    {7, 3, 0, {{0x8000, 0x01}}, {4, 5, 0, 1}, kRamPattern, kScreenA},
    {7, 2, 0, {{0x8000, 0x17}}, {0, 1, 2, 3}, kRamPattern, kScreenB},

    // Board 8: bits 3-7 the 16 KB bank at $8000, bits 0-2 the 8 KB pattern bank.
    {8, 8, 4, {}, {0, 1, 2, 3}, kChr0},
    {8, 8, 4, {{0x8000, 0x1B}}, {6, 7, 2, 3}, PageRun(24, 8)},
    {8, 8, 4, {{0xC000, 0xFF}}, {14, 15, 2, 3}, PageRun(24, 8)},

    // Board 11: each page reduced; mode 1 at power-on.
    {11, 4, 8, {}, {0, 1, 2, 3}, kChr0, kVertical},
    {11, 4, 8, {{0x8000, 0x31}}, {4, 5, 6, 7}, PageRun(24, 8), kVertical},
    {11, 4, 4, {{0xFFFF, 0x71}}, {4, 5, 6, 7}, PageRun(24, 8), kVertical},
    {11, 1, 4, {{0x8000, 0x01}}, {0, 1, 0, 1}, kChr0, kVertical},

    // Board 13: the banked half $1000-$1FFF moves through PPU memory pages 0-15.
    {13, 4, 0, {}, {0, 1, 2, 3}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}},
    {13, 4, 0, {{0x8000, 0x11}}, {4, 5, 6, 7}, kRamPattern},
    {13, 4, 0, {{0x8000, 0x02}}, {0, 1, 2, 3},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(8), Ram(9), Ram(10), Ram(11)}},
    {13, 4, 0, {{0x8000, 0x33}}, {4, 5, 6, 7},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(12), Ram(13), Ram(14), Ram(15)}},

    // Board 34: 32 KB from $8000-$FFFF or $7FFD, 4 KB pattern halves from $7FFE/$7FFF.
    {34, 8, 4, {}, {0, 1, 14, 15}, kChr0},
    {34, 8, 4, {{0x8000, 2}}, {8, 9, 10, 11}, kChr0},
    {34, 8, 4, {{0xFFFF, 5}}, {4, 5, 6, 7}, kChr0},
    {34, 8, 4, {{0x7FFD, 3}}, {12, 13, 14, 15}, kChr0},
    {34, 8, 4, {{0x7FFE, 1}}, {0, 1, 14, 15}, Concat({PageRun(4, 4), PageRun(4, 4)})},
    {34, 8, 4, {{0x7FFF, 3}}, {0, 1, 14, 15}, Concat({PageRun(0, 4), PageRun(12, 4)})},
    {34, 8, 4, {{0x7FFE, 9}, {0x7FFF, 0x47}}, {0, 1, 14, 15},
     Concat({PageRun(4, 4), PageRun(28, 4)})},
    {34, 8, 4, {{0x7FFC, 3}, {0x6000, 3}}, {0, 1, 14, 15}, kChr0},

    // Board 66: 32 KB unit reduced as 16 KB units (2b mod P16), 8 KB pattern bank; also at $6000.
    {66, 8, 4, {}, {0, 1, 2, 3}, kChr0},
    {66, 8, 4, {{0x8000, 0x12}}, {4, 5, 6, 7}, PageRun(16, 8)},
    {66, 8, 4, {{0x6000, 0x31}}, {12, 13, 14, 15}, PageRun(8, 8)},
    {66, 8, 4, {{0xFFFF, 0x5F}}, {4, 5, 6, 7}, PageRun(24, 8)},
    {66, 3, 4, {{0x8000, 0x10}}, {4, 5, 0, 1}, kChr0},

    // Board 70: no pattern ROM pages until the first write.
    {70, 8, 4, {}, {0, 1, 14, 15}, kRamPattern},
    {70, 8, 4, {{0x8000, 0xB2}}, {6, 7, 14, 15}, PageRun(16, 8), kScreenB},
    {70, 8, 4, {{0xC000, 0x7F}}, {14, 15, 14, 15}, PageRun(24, 8), kScreenA},

    // Board 71: $C000-$FFFF the bank, $9000 the screen; the page is not cut to 8 bits.
    {71, 8, 0, {}, {0, 1, 14, 15}, kRamPattern},
    {71, 8, 0, {{0x8000, 3}, {0xA000, 3}, {0xB000, 0x13}}, {0, 1, 14, 15}, kRamPattern},
    {71, 8, 0, {{0x9000, 0x10}}, {0, 1, 14, 15}, kRamPattern, kScreenB},
    {71, 8, 0, {{0x9FFF, 0x00}}, {0, 1, 14, 15}, kRamPattern, kScreenA},
    {71, 8, 0, {{0xC000, 3}}, {6, 7, 14, 15}, kRamPattern},
    {71, 8, 0, {{0xF123, 9}}, {2, 3, 14, 15}, kRamPattern},
    {71, 255, 0, {{0xC000, 200}}, {400, 401, 508, 509}, kRamPattern},

    // Board 72: bit 7 loads the program bank, else bit 6 the pattern bank.
    {72, 8, 4, {}, {0, 1, 14, 15}, kChr0},
    {72, 8, 4, {{0x8000, 0x83}}, {6, 7, 14, 15}, kChr0},
    {72, 8, 4, {{0x8000, 0x42}}, {0, 1, 14, 15}, PageRun(16, 8)},
    {72, 8, 4, {{0x8000, 0xC1}}, {2, 3, 14, 15}, kChr0},
    {72, 8, 4, {{0x8000, 0x05}}, {0, 1, 14, 15}, kChr0},
    {72, 8, 4, {{0x8000, 0x8F}}, {14, 15, 14, 15}, kChr0},

    // Board 77: 2 KB of pattern ROM at $0000, pattern RAM behind the rest.
    {77, 8, 4, {}, {0, 1, 2, 3}, kRamPattern},
    {77, 8, 4, {{0x8000, 0x21}}, {4, 5, 6, 7},
     {4, 5, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},
    {77, 8, 4, {{0xFFFF, 0xF7}}, {12, 13, 14, 15},
     {30, 31, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},
    {77, 8, 1, {{0x8000, 0x50}}, {0, 1, 2, 3},
     {2, 3, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},

    // Board 78: $FE00-$FFFF switch the banks but not the screen.
    {78, 8, 4, {}, {0, 1, 14, 15}, kChr0},
    {78, 16, 4, {{0xFE00, 0x08}}, {16, 17, 30, 31}, kChr0},
    {78, 16, 4, {{0x8000, 0x08}}, {16, 17, 30, 31}, kChr0, kScreenB},
    {78, 8, 4, {{0x8000, 0x37}}, {14, 15, 14, 15}, PageRun(24, 8), kScreenA},
    {78, 8, 4, {{0xFFFF, 0x08}}, {0, 1, 14, 15}, kChr0},
    {78, 8, 4, {{0xFDFF, 0x08}}, {0, 1, 14, 15}, kChr0, kScreenB},

    // Board 86: $6000 alone; pattern bank from bits 6 and 0-1.
    {86, 8, 8, {}, {0, 1, 2, 3}, kChr0},
    {86, 8, 8, {{0x6000, 0x23}}, {8, 9, 10, 11}, PageRun(24, 8)},
    {86, 8, 8, {{0x6000, 0x41}}, {0, 1, 2, 3}, PageRun(40, 8)},
    {86, 8, 8, {{0x6001, 0x23}, {0x7000, 0x23}, {0x8000, 0x23}}, {0, 1, 2, 3}, kChr0},
    {86, 8, 2, {{0x6000, 0x43}}, {0, 1, 2, 3}, PageRun(8, 8)},

    // Board 87: $6000 alone, bit 1 the pattern bank.
    {87, 2, 2, {}, {0, 1, 2, 3}, kChr0},
    {87, 2, 2, {{0x6000, 0x02}}, {0, 1, 2, 3}, PageRun(8, 8)},
    {87, 2, 2, {{0x6000, 0x02}, {0x6000, 0xFD}}, {0, 1, 2, 3}, kChr0},
    {87, 2, 2, {{0x6001, 0x02}, {0x8000, 0x02}}, {0, 1, 2, 3}, kChr0},
    {87, 2, 1, {{0x6000, 0x02}}, {0, 1, 2, 3}, kChr0},

    // Board 89: $C000-$C0FF; pattern bank bit 3 from value bit 7.
    {89, 8, 16, {}, {0, 1, 14, 15}, kChr0},
    {89, 8, 16, {{0xC000, 0x3D}}, {6, 7, 14, 15}, PageRun(40, 8), kScreenB},
    {89, 8, 16, {{0xC0FF, 0xF2}}, {14, 15, 14, 15}, PageRun(80, 8), kScreenA},
    {89, 8, 16, {{0xC100, 0x3D}, {0x8000, 0x3D}, {0xBFFF, 0x3D}}, {0, 1, 14, 15}, kChr0},
    {89, 8, 4, {{0xC000, 0x87}}, {0, 1, 14, 15}, PageRun(24, 8), kScreenA},

    // Board 92: the address's low byte is the command; the value is ignored.
    {92, 8, 4, {}, {0, 1, 14, 15}, kChr0},
    {92, 8, 4, {{0x90D3, 0x00}}, {0, 1, 6, 7}, kChr0},
    {92, 8, 4, {{0x80B3, 0xFF}}, {0, 1, 6, 7}, kChr0},
    {92, 8, 4, {{0x80D3, 0xFF}, {0x90B3, 0x00}, {0x80E2, 0x00}, {0x9072, 0xFF}},
     {0, 1, 14, 15}, kChr0},
    {92, 8, 4, {{0x90E2, 0x00}}, {0, 1, 14, 15}, PageRun(16, 8)},
    {92, 8, 4, {{0x8072, 0x55}}, {0, 1, 14, 15}, PageRun(16, 8)},
    {92, 8, 4, {{0xFFD5, 0x00}, {0xF0E7, 0x00}}, {0, 1, 10, 11}, PageRun(24, 8)},

    // Board 93: $6000 alone, 16 KB at $8000.
    {93, 8, 1, {}, {0, 1, 14, 15}, kChr0},
    {93, 8, 1, {{0x6000, 0x03}}, {6, 7, 14, 15}, kChr0},
    {93, 8, 1, {{0x6000, 0x89}}, {2, 3, 14, 15}, kChr0},
    {93, 8, 1, {{0x6001, 0x03}, {0x8000, 0x03}}, {0, 1, 14, 15}, kChr0},

    // Board 94: $FF00-$FF0F, bank from bits 2-4.
    {94, 8, 0, {}, {0, 1, 14, 15}, kRamPattern},
    {94, 8, 0, {{0xFF00, 0x0C}}, {6, 7, 14, 15}, kRamPattern},
    {94, 8, 0, {{0xFF0F, 0x1C}}, {14, 15, 14, 15}, kRamPattern},
    {94, 8, 0, {{0xFF10, 0x0C}, {0xFEFF, 0x0C}, {0x8000, 0x0C}}, {0, 1, 14, 15}, kRamPattern},

    // Board 97: the last 16 KB at $8000, the latch at $8000-$BFFF banks $C000.
    {97, 8, 1, {}, {14, 15, 0, 1}, kChr0},
    {97, 8, 1, {{0x8000, 0x83}}, {14, 15, 6, 7}, kChr0, kVertical},
    {97, 8, 1, {{0x8000, 0x83}, {0xBFFF, 0x00}}, {14, 15, 0, 1}, kChr0, kHorizontal},
    {97, 8, 1, {{0xC000, 0x83}}, {14, 15, 0, 1}, kChr0},
    {97, 8, 1, {{0xA000, 0x0F}}, {14, 15, 14, 15}, kChr0},

    // Board 101: the pattern latch answers at $6000-$FFFF.
    {101, 2, 4, {}, {0, 1, 2, 3}, kChr0},
    {101, 2, 4, {{0x6000, 2}}, {0, 1, 2, 3}, PageRun(16, 8)},
    {101, 2, 4, {{0x8000, 3}}, {0, 1, 2, 3}, PageRun(24, 8)},
    {101, 2, 4, {{0x7123, 0xFD}}, {0, 1, 2, 3}, PageRun(8, 8)},
    {101, 2, 2, {{0x8000, 3}}, {0, 1, 2, 3}, PageRun(8, 8)},

    // Board 107: F+L at power-on, 32 KB from bits 1-2, pattern only with pattern ROM.
    {107, 8, 8, {}, {0, 1, 14, 15}, kChr0},
    {107, 8, 8, {{0x8000, 0x05}}, {8, 9, 10, 11}, PageRun(40, 8)},
    {107, 8, 8, {{0xFFFF, 0xFF}}, {12, 13, 14, 15}, PageRun(56, 8)},
    {107, 8, 0, {{0x8000, 0x05}}, {8, 9, 10, 11}, kRamPattern},

    // Board 108: pages 12-15 fixed, the latch picks the page behind $6000.
    {108, 8, 0, {}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 0},
    {108, 8, 0, {{0x8000, 5}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 5},
    {108, 8, 0, {{0xF000, 0x13}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 3},
    {108, 4, 0, {}, {4, 5, 6, 7}, kRamPattern, kHorizontal, 0},

    // Board 122: $6000 alone, two 4 KB pattern banks; pattern RAM until the first write.
    {122, 2, 4, {}, {0, 1, 2, 3}, kRamPattern},
    {122, 2, 4, {{0x6000, 0x31}}, {0, 1, 2, 3}, Concat({PageRun(4, 4), PageRun(12, 4)})},
    {122, 2, 4, {{0x6000, 0x77}}, {0, 1, 2, 3}, Concat({PageRun(28, 4), PageRun(28, 4)})},
    {122, 2, 2, {{0x6000, 0x75}}, {0, 1, 2, 3}, Concat({PageRun(4, 4), PageRun(12, 4)})},
    {122, 2, 4, {{0x6001, 0x31}, {0x8000, 0x31}}, {0, 1, 2, 3}, kRamPattern},

    // Board 180: the first 16 KB fixed, the latch banks $C000.
    {180, 8, 1, {}, {0, 1, 2, 3}, kChr0},
    {180, 8, 1, {{0x8000, 3}}, {0, 1, 6, 7}, kChr0},
    {180, 8, 1, {{0xFFFF, 0x0F}}, {0, 1, 14, 15}, kChr0},
    {180, 2, 1, {{0x8000, 3}}, {0, 1, 2, 3}, kChr0},

    // Board 194: the last 32 KB fixed, the latch picks the page behind $6000; no pattern
    // ROM pages at power-on even when the image has them.
    {194, 8, 1, {}, {12, 13, 14, 15}, kRamPattern},
    {194, 8, 1, {{0x8000, 5}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 5},
    {194, 8, 1, {{0xC000, 0x13}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 3},

    // Board 241: $8000 alone; each page reduced and not cut.
    {241, 8, 1, {}, {0, 1, 2, 3}, kChr0},
    {241, 8, 1, {{0x8000, 2}}, {8, 9, 10, 11}, kChr0},
    {241, 8, 1, {{0x8001, 2}, {0xC000, 2}}, {0, 1, 2, 3}, kChr0},
    {241, 8, 1, {{0x8000, 5}}, {4, 5, 6, 7}, kChr0},
    {241, 255, 1, {{0x8000, 200}}, {290, 291, 292, 293}, kChr0},

    // Board 242: odd addresses, bank from address bits 3-6.
    {242, 16, 0, {}, {0, 1, 2, 3}, kRamPattern},
    {242, 16, 0, {{0x8009, 0}}, {4, 5, 6, 7}, kRamPattern},
    {242, 16, 0, {{0xC079, 0}}, {28, 29, 30, 31}, kRamPattern},
    {242, 16, 0, {{0x8008, 0}, {0x8078, 0xFF}}, {0, 1, 2, 3}, kRamPattern},
    {242, 4, 0, {{0x8079, 0}}, {4, 5, 6, 7}, kRamPattern},

    // Board 244: $8065-$80A4 two bank bits of A + 3, $80A5-$80E4 three.
    {244, 16, 0, {}, {0, 1, 2, 3}, kRamPattern},
    {244, 16, 0, {{0x8066, 0}}, {4, 5, 6, 7}, kRamPattern},
    {244, 16, 0, {{0x80A4, 0}}, {12, 13, 14, 15}, kRamPattern},
    {244, 16, 0, {{0x80A9, 0}}, {16, 17, 18, 19}, kRamPattern},
    {244, 16, 0, {{0x80E4, 0}}, {28, 29, 30, 31}, kRamPattern},
    {244, 16, 0, {{0x80A9, 0}, {0x80A5, 0}}, {0, 1, 2, 3}, kRamPattern},
    {244, 16, 0, {{0x8064, 0}, {0x80E5, 0}, {0x9066, 0}}, {0, 1, 2, 3}, kRamPattern},
    {244, 4, 0, {{0x80E4, 0}}, {4, 5, 6, 7}, kRamPattern},
};

}  // namespace

TEST(DiscreteLatchBoards, WindowsAfterWrites) {
    for (const Case &c : kCases) CheckCase(c);
}

TEST(DiscreteLatchBoards, Board66WiresTheIrqLineLowAtInit) {
    ASSERT_EQ(LoadImage(MakeBoardImage(66, 2, 1)), 0);
    EXPECT_EQ(NMI_Wiring, 1);
    EXPECT_EQ(IRQ_Wiring, 0);
    ASSERT_EQ(LoadImage(MakeBoardImage(70, 2, 1)), 0);
    EXPECT_EQ(IRQ_Wiring, 1);
}

// The PPU writes pattern memory only where the board allows it: board 77's pattern RAM
// behind $0800-$1FFF takes the write, board 3's pattern ROM does not.
TEST(DiscreteLatchBoards, Board77LetsThePpuWriteItsPatternRam) {
    auto write_ppu = [](uint16_t addr, uint8_t value) {
        K6502_Read(0x2002);  // resets the address latch
        K6502_Write(0x2006, static_cast<uint8_t>(addr >> 8));
        K6502_Write(0x2006, static_cast<uint8_t>(addr & 0xFF));
        K6502_Write(0x2007, value);
    };
    ASSERT_EQ(LoadImage(MakeBoardImage(3, 2, 1)), 0);
    EXPECT_EQ(byVramWriteEnable, 0);
    write_ppu(0x0800, 0xAB);
    EXPECT_EQ(PPUBANK[2][0], 2);

    ASSERT_EQ(LoadImage(MakeBoardImage(77, 2, 1)), 0);
    EXPECT_EQ(byVramWriteEnable, 1);
    write_ppu(0x0800, 0xAB);
    write_ppu(0x1FFF, 0xCD);
    EXPECT_EQ(PPURAM[0x0800], 0xAB);
    EXPECT_EQ(PPURAM[0x1FFF], 0xCD);
}

// With the battery flag, $6000-$7FFF writes are cartridge RAM only: board 34's $7FFD-$7FFF
// registers never see them, and only $8000-$FFFF switches the program.
TEST(DiscreteLatchBoards, Board34BatteryImageKeepsItsRegistersAwayFromRam) {
    ASSERT_EQ(LoadImage(MakeBoardImage(34, 8, 4, 0x02)), 0);
    ASSERT_NE(ROM_SRAM, 0);
    K6502_Write(0x7FFD, 3);
    K6502_Write(0x7FFE, 1);
    K6502_Write(0x7FFF, 2);
    EXPECT_EQ(ProgramWindowPages(), Pages({0, 1, 14, 15}));
    EXPECT_EQ(PatternSlots(), kChr0);
    EXPECT_EQ(SRAM[0x1FFD], 3);
    EXPECT_EQ(SRAM[0x1FFE], 1);
    EXPECT_EQ(SRAM[0x1FFF], 2);
    K6502_Write(0x8000, 1);
    EXPECT_EQ(ProgramWindowPages(), Pages({4, 5, 6, 7}));
    EXPECT_EQ(PatternSlots(), kChr0);
}

// $6000-$7FFF reads show the latched program page; writes still land in cartridge RAM.
TEST(DiscreteLatchBoards, Boards108And194ShowAProgramPageAt6000) {
    for (int board : {108, 194}) {
        SCOPED_TRACE(board);
        ASSERT_EQ(LoadImage(MakeBoardImage(board, 8, 0)), 0);
        K6502_Write(0x8000, 6);
        EXPECT_EQ(K6502_Read(0x6000), 6);
        EXPECT_EQ(K6502_Read(0x7FFF), 6);
        K6502_Write(0x6123, 0xA5);
        EXPECT_EQ(SRAM[0x0123], 0xA5);
        EXPECT_EQ(K6502_Read(0x6123), 6);
        EXPECT_EQ(ROM[6 * 0x2000 + 0x123], 6);
    }
    // With the battery flag the window reads cartridge RAM whatever the latch says.
    ASSERT_EQ(LoadImage(MakeBoardImage(108, 8, 0, 0x02)), 0);
    SRAM[0x0040] = 0x5A;
    K6502_Write(0x8000, 6);
    EXPECT_EQ(K6502_Read(0x6040), 0x5A);
}

// Images without pattern ROM, and with odd sizes, take every value at every decoded address
// without dividing by zero and without a window leaving the image.
TEST(DiscreteLatchBoards, AnyWriteKeepsEveryWindowInsideTheImage) {
    const int boards[] = {2,  3,  7,  8,  11,  13,  34,  66,  70,  71,  72,  77,  78,  86, 87,
                          89, 92, 93, 94, 97, 101, 107, 108, 122, 180, 194, 241, 242, 244};
    const uint16_t addrs[] = {0x6000, 0x7FFD, 0x7FFE, 0x7FFF, 0x8000, 0x8072, 0x80A9,
                              0x9000, 0x90D5, 0x90E5, 0xC000, 0xC0F1, 0xFE00, 0xFF00, 0xFFFF};
    struct Size {
        uint8_t prg16, chr8;
    };
    for (Size size : {Size{1, 0}, Size{3, 3}, Size{1, 1}}) {
        for (int board : boards) {
            SCOPED_TRACE("board " + std::to_string(board) + " P16 " + std::to_string(size.prg16) +
                         " C8 " + std::to_string(size.chr8));
            ASSERT_EQ(LoadImage(MakeBoardImage(board, size.prg16, size.chr8)), 0);
            const uint8_t *rom_end = ROM + size.prg16 * 0x4000;
            const uint8_t *vrom_end = VROM + size.chr8 * 0x2000;
            for (int v = 0; v < 256; ++v) {
                for (uint16_t addr : addrs) K6502_Write(addr, static_cast<uint8_t>(v));
                for (uint8_t *bank : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3}) {
                    ASSERT_TRUE(bank >= ROM && bank + 0x2000 <= rom_end) << "value " << v;
                }
                bool sram_ok =
                    SRAMBANK == SRAM || (SRAMBANK >= ROM && SRAMBANK + 0x2000 <= rom_end);
                ASSERT_TRUE(sram_ok) << "value " << v;
                for (int i = 0; i < 8; ++i) {
                    bool in_ram =
                        PPUBANK[i] >= PPURAM && PPUBANK[i] + 0x400 <= PPURAM + sizeof PPURAM;
                    bool in_vrom = VROM && PPUBANK[i] >= VROM && PPUBANK[i] + 0x400 <= vrom_end;
                    // Without pattern ROM nothing may point into it.
                    ASSERT_TRUE(size.chr8 == 0 ? in_ram : in_ram || in_vrom)
                        << "entry " << i << " value " << v;
                }
            }
        }
    }
}

// Real images, run in the headless host; the frame holds colour numbers.
namespace {

// Ombrix_Main frees the image when it ends, so the banks are looked at during the last frame.
Pages g_last_patterns;
void RecordPatterns() { g_last_patterns = PatternSlots(); }

bool RunWithInput(const std::string &image, uint32_t frames, const std::string &script = "") {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.on_vblank = RecordPatterns;
    std::string error;
    if (!Headless_ParseInput(script, Headless.input, error)) return false;
    if (Ombrix_Load(RomPath(image).c_str()) < 0) return false;
    Ombrix_Main();
    Headless.on_vblank = nullptr;
    return true;
}

int Pixel(int x, int y) { return Headless.frame[y * 256 + x] & 0x3F; }

// How many pixels of row y have colour c.
int CountInRow(int y, int c) {
    int n = 0;
    for (int x = 0; x < 256; ++x) n += Pixel(x, y) == c;
    return n;
}

std::set<int> ColoursOnScreen() {
    std::set<int> colours;
    for (int i = 0; i < 256 * 240; ++i) colours.insert(Headless.frame[i] & 0x3F);
    return colours;
}

}  // namespace

// Boards 2 and 34 run the same suite of test screens, whose code sits in switched banks:
// the credits page comes up by itself, B leaves it, Down twice and A open the colour bars.
TEST(DiscreteLatchBoardImages, TestSuiteMenuOpensColourBars) {
    OMBRIX_NEED_ROMS();
    for (const char *image : {"mappers/mapper2_240pee.nes", "mappers/mapper34_240pee_bnrom.nes"}) {
        SCOPED_TRACE(image);
        ASSERT_TRUE(RunWithInput(image, 300));
        // Green backdrop on the left, the white text panel on the right.
        EXPECT_EQ(Pixel(20, 20), 0x2A);
        EXPECT_EQ(Pixel(180, 20), 0x20);
        EXPECT_GE(ColoursOnScreen().size(), 6u);

        const char *script = "200 B\n205\n260 Down\n265\n280 Down\n285\n300 A\n305\n";
        ASSERT_TRUE(RunWithInput(image, 400, script));
        const int bar_centres[7] = {18, 56, 92, 130, 165, 200, 237};
        const int bar_colours[7] = {0x10, 0x28, 0x2C, 0x1A, 0x14, 0x16, 0x02};
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(Pixel(bar_centres[k], 60), bar_colours[k]) << "bar " << k;
            EXPECT_EQ(Pixel(bar_centres[k], 120), bar_colours[k]) << "bar " << k;
        }
    }
}

// Board 3: the demo types a BASIC screen from pattern ROM, then draws its coloured scene.
TEST(DiscreteLatchBoardImages, Board3DemoDrawsFromPatternRom) {
    OMBRIX_NEED_ROMS();
    ASSERT_TRUE(RunWithInput("mappers/mapper3_cmc80s.nes", 300));
    EXPECT_EQ(g_last_patterns, PageRun(0, 8));
    EXPECT_GE(CountInRow(20, 0x22), 40);  // the banner text
    EXPECT_EQ(CountInRow(120, 0x12), 256);  // the blue screen

    ASSERT_TRUE(RunWithInput("mappers/mapper3_cmc80s.nes", 3000));
    EXPECT_GE(ColoursOnScreen().size(), 8u);
    int black = 0;
    for (int y = 0; y < 240; ++y) black += CountInRow(y, 0x0D);
    EXPECT_GE(black, 256 * 240 / 2);  // the night sky behind the scene
}

// Board 7 with a 16 KB image: the program never writes the latch, so both halves of the
// 32 KB window show the one bank. The screen is a grid of dots, one per tile, around the
// program's result text on tile rows 15-16.
TEST(DiscreteLatchBoardImages, Board7SixteenKilobyteImageShowsItsDotGrid) {
    OMBRIX_NEED_ROMS();
    ASSERT_TRUE(RunWithInput("mappers/mapper7_oam3.nes", 300));
    int dots = 0;
    for (int ty = 1; ty < 30; ++ty) {
        if (ty == 15 || ty == 16) continue;
        for (int tx = 0; tx < 32; ++tx) dots += Pixel(tx * 8 + 3, ty * 8 + 5) == 0x2D;
    }
    EXPECT_EQ(dots, 27 * 32);
    EXPECT_EQ(Pixel(4, 100), 0x1D);
}

// Board 11: the demo's NMI selects pattern bank 0, waits a few lines and selects bank 1, so
// the top of the screen shows bank 0's empty tile and the rest bank 1's solid one.
TEST(DiscreteLatchBoardImages, Board11DemoSwitchesPatternBankMidFrame) {
    OMBRIX_NEED_ROMS();
    ASSERT_TRUE(RunWithInput("mappers/mapper11_demo.nes", 300));
    EXPECT_EQ(CountInRow(2, 0x10), 256);
    EXPECT_EQ(CountInRow(100, 0x00), 256);
    EXPECT_EQ(CountInRow(239, 0x00), 256);
    EXPECT_EQ(g_last_patterns, PageRun(8, 8));
}
