// The boards with readable registers, 19, 83 and 90: layouts after writes, the values read
// back, their counters line by line, board 19 through the running loop.
#include <gtest/gtest.h>
#include <cstdint>
#include <ostream>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/19.h"
#include "mapper/83.h"
#include "mapper/90.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/counting_boards_start.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The images behind these rows have 8 units of 16K, so 16 program pages of 8K numbered 0 to 15,
// and the last 32K is pages 12 to 15.
const Pages kPrgLast32K = {12, 13, 14, 15};
// 16 units of 8K give 128 pattern pages of 1K, so the last 8K starts at page 120.
const Pages kPatLast8K = {120, 121, 122, 123, 124, 125, 126, 127};

// The base arrives by value, so changing one slot leaves the shared constant untouched and a row
// can state just the slot that differs from it.
Pages With(Pages base, int slot, int page) {
    base[slot] = page;
    return base;
}

// A row gives the image size, the writes in the order they are made, and the layout expected
// afterwards; the order matters, since a later write can replace or depend on an earlier one.
// Designators have to follow the member order of BoardCase. Expected pages wrap at the image size,
// which the % expressions keep visible: with outer value $10, register value 5 is page $105 in 1K
// mode, but in 2K mode it is doubled to $20A and $20B, which 256 pages reduce to 10 and 11. A slot
// of -1 is one that shows no pattern ROM.
const BoardCase kReadableCases[] = {
    // Board 19: by (address AND $F800).
    {.name = "power on last 8K of pattern ROM",
     .board = 19,
     .prg = kFirstLast,
     .chr = kPatLast8K,
     .nametables = kHorizontal},
    {.name = "power on 8 pattern pages",
     .board = 19,
     .chr8 = 1,
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "power on pattern RAM",
     .board = 19,
     .chr8 = 0,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "slots from ROM below E0",
     .board = 19,
     .writes = {{0x8000, 5}, {0xBFFF, 0xDF}},
     .prg = kFirstLast,
     .chr = {5, 121, 122, 123, 124, 125, 126, 95},
     .nametables = kHorizontal},
    {.name = "E5 to slot 1 board RAM",
     .board = 19,
     .writes = {{0x8800, 0xE5}},
     .prg = kFirstLast,
     .chr = With(kPatLast8K, 1, -1),
     .nametables = kHorizontal},
    {.name = "E5 after E800 bit 6 ROM",
     .board = 19,
     .writes = {{0xE800, 0x40}, {0x8800, 0xE5}},
     .prg = {0, 0, 14, 15},
     .chr = With(kPatLast8K, 1, 0xE5 % 128),
     .nametables = kHorizontal},
    {.name = "E800 bit 6 cleared again",
     .board = 19,
     .writes = {{0xE800, 0x40}, {0xE800, 0x01}, {0x8800, 0xE5}},
     .prg = {0, 1, 14, 15},
     .chr = With(kPatLast8K, 1, -1),
     .nametables = kHorizontal},
    {.name = "name tables",
     .board = 19,
     .writes = {{0xC000, 0xE0}, {0xC800, 0xE1}, {0xD000, 0x05}, {0xDFFF, 0xFF}},
     .prg = kFirstLast,
     .chr = kPatLast8K,
     .nametables = {8, 9, Vrom(5), 9}},
    {.name = "name table E1 after bit 6 ROM",
     .board = 19,
     .writes = {{0xE800, 0x41}, {0xC000, 0xE1}},
     .prg = {0, 1, 14, 15},
     .chr = kPatLast8K,
     .nametables = {Vrom(0xE1 % 128), 8, 9, 9}},
    {.name = "name tables without pattern ROM",
     .board = 19,
     .chr8 = 0,
     .writes = {{0xC000, 0xE1}, {0xD000, 0x05}, {0xD800, 0xE0}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = {9, 8, 9, 8}},
    {.name = "program windows",
     .board = 19,
     .writes = {{0xE000, 0x45}, {0xE800, 0x03}, {0xF7FF, 0x3F}, {0xF800, 7}},
     .prg = {5, 3, 15, 15},
     .chr = kPatLast8K,
     .nametables = kHorizontal},

    // Board 83: exact addresses.
    {.name = "power on", .board = 83, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "power on 256K program",
     .board = 83,
     .prg16 = 16,
     .prg = {0, 1, 30, 31},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "outer register",
     .board = 83,
     .prg16 = 32,
     .writes = {{0x8000, 0x12}},
     .prg = {36, 37, 62, 63},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "outer aliases B000 B0FF B1FF",
     .board = 83,
     .prg16 = 32,
     .writes = {{0xB000, 1}, {0xB0FF, 2}, {0xB1FF, 0x23}, {0xB001, 5}},
     .prg = {70 % 64, 71 % 64, 94 % 64, 95 % 64},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "outer small image",
     .board = 83,
     .writes = {{0x8000, 3}},
     .prg = {6, 7, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "8300 to 8302",
     .board = 83,
     .writes = {{0x8300, 3}, {0x8301, 4}, {0x8302, 0x15}},
     .prg = {3, 4, 5, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "8318 with outer bits",
     .board = 83,
     .prg16 = 32,
     .writes = {{0x8000, 0x10}, {0x8318, 5}},
     .prg = {42, 43, 62, 63},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring 0 vertical",
     .board = 83,
     .writes = {{0x8100, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring 1 horizontal",
     .board = 83,
     .flags6 = 1,
     .writes = {{0x8100, 1}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring 2 first screen",
     .board = 83,
     .writes = {{0x8100, 2}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "mirroring 3 second screen",
     .board = 83,
     .writes = {{0x8100, 3}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenB},
    {.name = "mode 0 pattern writes nothing",
     .board = 83,
     .writes = {{0x8310, 9}, {0x8317, 9}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "1K mode",
     .board = 83,
     .writes = {{0x8100, 0x30}, {0x8310, 9}, {0x8317, 0x7A}},
     .prg = kFirstLast,
     .chr = {9, 1, 2, 3, 4, 5, 6, 0x7A},
     .nametables = kVertical},
    {.name = "1K mode outer 10 page 105",
     .board = 83,
     .prg16 = 16,
     .chr8 = 64,
     .writes = {{0x8000, 0x10}, {0x8313, 0x05}},
     .prg = {32 % 32, 33 % 32, 62 % 32, 63 % 32},
     .chr = {0, 1, 2, 0x105, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "2K mode outer 10 pages 20A 20B",
     .board = 83,
     .chr8 = 32,
     .writes = {{0x8100, 0x10}, {0x8000, 0x10}, {0x8313, 0x05}},
     .prg = {0, 1, 14, 15},
     .chr = {0, 1, 2, 3, 4, 5, 0x20A % 256, 0x20B % 256},
     .nametables = kVertical},
    {.name = "2K mode pairs",
     .board = 83,
     .writes = {{0x8100, 0x20}, {0x8310, 1}, {0x8311, 2}, {0x8314, 3}, {0x8315, 4}},
     .prg = kFirstLast,
     .chr = {2, 3, 4, 5, 6, 7, 8, 9},
     .nametables = kVertical},
    {.name = "mode register fixed above 32 units",
     .board = 83,
     .chr8 = 33,
     .writes = {{0x8100, 0x30}, {0x8310, 9}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "no pattern ROM",
     .board = 83,
     .chr8 = 0,
     .writes = {{0x8100, 0x30}, {0x8310, 9}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kVertical},

    // Board 90: program, pattern and name-table modes.
    {.name = "power on", .board = 90, .prg = kPrgLast32K, .chr = kChr0, .nametables = kHorizontal},
    {.name = "power on odd image",
     .board = 90,
     .prg16 = 3,
     .prg = {2, 3, 4, 5},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "size 3 registers 1 2 3 4",
     .board = 90,
     .writes = {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0x8003, 4}, {0xD000, 3}},
     .prg = {4, 3, 2, 1},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "size 0 last 32K",
     .board = 90,
     .writes = {{0x8000, 1}, {0xD000, 0}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "size 1",
     .board = 90,
     .writes = {{0xD000, 1}, {0x8001, 3}},
     .prg = {6, 7, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "size 2 E000 set",
     .board = 90,
     .writes = {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0x8003, 4}, {0xD000, 6}},
     .prg = {1, 2, 3, 4},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "size 2 E000 clear",
     .board = 90,
     .writes = {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}, {0x8003, 4}, {0xD000, 2}},
     .prg = {1, 2, 3, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "registers wrap",
     .board = 90,
     .writes = {{0xD000, 6}, {0x8000, 0x21}},
     .prg = {1, 13, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "8004 undecoded",
     .board = 90,
     .writes = {{0xD000, 6}, {0x8004, 1}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "modes kept from earlier run",
     .board = 90,
     .earlier_run = {{0xD000, 3}},
     .writes = {{0x8000, 1}},
     .prg = {15, 14, 13, 1},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "chr size 3",
     .board = 90,
     .chr8 = 64,
     .writes = {{0xD000, 0x18}, {0x9003, 5}, {0xA003, 1}},
     .prg = kPrgLast32K,
     .chr = {0, 1, 2, 0x105, 4, 5, 6, 7},
     .nametables = kVertical},
    {.name = "chr size 0",
     .board = 90,
     .writes = {{0xD000, 0x00}, {0x9000, 3}},
     .prg = kPrgLast32K,
     .chr = {24, 25, 26, 27, 28, 29, 30, 31},
     .nametables = kVertical},
    {.name = "chr size 1",
     .board = 90,
     .writes = {{0xD000, 0x08}},
     .prg = kPrgLast32K,
     .chr = {0, 1, 2, 3, 16, 17, 18, 19},
     .nametables = kVertical},
    {.name = "chr size 2",
     .board = 90,
     .writes = {{0xD000, 0x10}},
     .prg = kPrgLast32K,
     .chr = {0, 1, 4, 5, 8, 9, 12, 13},
     .nametables = kVertical},
    {.name = "chr size 2 wraps",
     .board = 90,
     .writes = {{0xD000, 0x10}, {0x9006, 0x7F}},
     .prg = kPrgLast32K,
     .chr = {0, 1, 4, 5, 8, 9, 126, 127},
     .nametables = kVertical},
    {.name = "chr registers 9008 A008 undecoded",
     .board = 90,
     .writes = {{0xD000, 0x18}, {0x9008, 9}, {0xA008, 1}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirror type 1 horizontal",
     .board = 90,
     .flags6 = 1,
     .writes = {{0xD001, 1}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirror type 2 first screen",
     .board = 90,
     .writes = {{0xD001, 2}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "mirror type 3 first screen",
     .board = 90,
     .writes = {{0xD001, 0xFF}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "name tables from pattern ROM",
     .board = 90,
     .writes = {{0xB000, 4}, {0xB001, 5}, {0xB002, 6}, {0xB003, 7}, {0xD000, 0x20}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = {Vrom(4), Vrom(5), Vrom(6), Vrom(7)}},
    {.name = "name table high register",
     .board = 90,
     .chr8 = 64,
     .writes = {{0xB000, 4}, {0xB001, 5}, {0xB002, 6}, {0xB003, 7}, {0xD000, 0x20}, {0xB004, 1}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = {Vrom(0x104), Vrom(5), Vrom(6), Vrom(7)}},
    {.name = "table on its own page ends the mode for good",
     .board = 90,
     .writes = {{0xB000, 4},
                {0xB001, 5},
                {0xB002, 6},
                {0xB003, 7},
                {0xD000, 0x20},
                {0xD001, 1},
                {0xB002, 2},
                {0xB002, 6}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "name-table mode at once off with zero registers",
     .board = 90,
     .writes = {{0xD000, 0x20}},
     .prg = kPrgLast32K,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "name tables without pattern ROM stay",
     .board = 90,
     .chr8 = 0,
     .writes = {{0xB000, 4}, {0xB001, 5}, {0xB002, 6}, {0xB003, 7}, {0xD000, 0x20}, {0xD001, 1}},
     .prg = kPrgLast32K,
     .chr = kRamPattern,
     .nametables = kVertical},
};

BOARD_CASES(ReadableBoards, kReadableCases);

// Loading a board a second time serves as the reset in these tests, so state the board keeps
// survives from one call to the next. The assertion leaves just this helper on failure, which is
// why it returns void, and the calling test still runs on.
void Load(int board, uint8_t prg16 = 8, uint8_t chr8 = 16) {
    ASSERT_EQ(LoadImage(MakeBoardImage(board, prg16, chr8)), 0);
}

// --- Board 19. ---

TEST(Board19, HighValuesShowTheSlotsOwnKilobyteOfBoardRam) {
    // The same eight writes run with and without pattern ROM, since values from $E0 up have to
    // reach board RAM in both cases.
    for (uint8_t chr8 : {0, 16}) {
        SCOPED_TRACE(chr8 ? "with pattern ROM" : "without pattern ROM");
        Load(19, 8, chr8);
        // The address picks the slot in steps of $800, and the value differs each time, from $E0
        // to $F5, to show that its low bits play no part. Slot 5 is written at $A800 with $EF and
        // has to show board RAM from offset $1400, not a kilobyte chosen by the $0F.
        for (int k = 0; k < 8; ++k) {
            K6502_Write(static_cast<uint16_t>(0x8000 + 0x800 * k),
                        static_cast<uint8_t>(0xE0 + 3 * k));
            EXPECT_EQ(PPUBANK[k], Map19_Chr_Ram + k * 0x400) << "slot " << k;
        }
    }
}

TEST(Board19, CounterReadsBackAndAsksOnTheThirdLine) {
    Load(19);
    // $5000 takes the low byte. $5800 takes the upper seven bits of the count, with its bit 7 as
    // the enable, so $FF gives a count of $7F00 and a running counter.
    K6502_Write(0x5000, 0x00);
    K6502_Write(0x5800, 0xFF);
    EXPECT_EQ(Map19_IRQ_Cnt, 0x7F00u);
    // Reading back gives $7F and not the $FF written: the enable bit is not part of the value
    // returned.
    EXPECT_EQ(K6502_Read(0x5800), 0x7F);
    EXPECT_EQ(K6502_Read(0x5000), 0x00);
    EXPECT_EQ(RequestLines({}, 0, 3), std::vector<int>({2}));
    // The count stops at $7FFF instead of wrapping to 0. The reads at $5FFF and $57FF show that
    // both registers answer up to the end of their $800 range.
    EXPECT_EQ(K6502_Read(0x5800), 0x7F);
    EXPECT_EQ(K6502_Read(0x5FFF), 0x7F);
    EXPECT_EQ(K6502_Read(0x5000), 0xFF);
    EXPECT_EQ(K6502_Read(0x57FF), 0xFF);
    // Held at $7FFF: every line asks until rewritten or disabled.
    EXPECT_EQ(RequestLines({{5, 0x5800, 0x7F}}, 3, 5), std::vector<int>({3, 4}));
    EXPECT_EQ(Map19_IRQ_Enable, 0);
}

TEST(Board19, CounterRegistersKeepTheOtherBits) {
    Load(19);
    // $92 splits into enable on and high part $12. The low write that follows must leave that $12
    // alone, which makes $1234.
    K6502_Write(0x5800, 0x92);
    K6502_Write(0x57FF, 0x34);
    EXPECT_EQ(Map19_IRQ_Cnt, 0x1234u);
    // $05 replaces the high part and leaves $34 below it. Its clear bit 7 also stops the counter,
    // so changing the high part of a running count needs bit 7 set again.
    K6502_Write(0x5FFF, 0x05);
    EXPECT_EQ(Map19_IRQ_Cnt, 0x0534u);
    EXPECT_EQ(Map19_IRQ_Enable, 0);
    // An address that no register answers reads as its own high byte, here $48, $4F and $40.
    EXPECT_EQ(K6502_Read(0x4800), 0x48);  // below the counter
    EXPECT_EQ(K6502_Read(0x4FFF), 0x4F);
    EXPECT_EQ(K6502_Read(0x4020), 0x40);
}

TEST(Board19, CounterAndBoardRamKeptOverAReset) {
    // The same image is kept so that the second load differs from the first in nothing but what
    // the board remembers. It has no pattern ROM.
    std::vector<uint8_t> image = MakeBoardImage(19, 8, 0);
    ASSERT_EQ(LoadImage(image), 0);
    // These make a count of $0321 with the counter enabled. After the reset the count has to be
    // the same while the enable has to be off.
    K6502_Write(0x5000, 0x21);
    K6502_Write(0x5800, 0x83);
    K6502_Write(0x8000, 0xF0);  // slot 0 on board RAM
    // The picture unit's address is set high byte first and then low byte, so the data write goes
    // to $0005. That lies in slot 0, which has to be on board RAM by now for the byte to land
    // there.
    K6502_Write(0x2006, 0x00);
    K6502_Write(0x2006, 0x05);
    K6502_Write(0x2007, 0xA5);
    // This stops the test if the byte never arrived, as the check after the reset would then say
    // nothing about what is kept.
    ASSERT_EQ(Map19_Chr_Ram[5], 0xA5);
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(Map19_IRQ_Cnt, 0x0321u);
    EXPECT_EQ(Map19_IRQ_Enable, 0);
    EXPECT_EQ(Map19_Chr_Ram[5], 0xA5);
}

// --- Board 83. ---

TEST(Board83, ScratchRegisterReadsBack) {
    Load(83);
    // One byte is shared by several addresses: written at $5102, it comes back at $5100, at $51FF
    // and at $5F00.
    K6502_Write(0x5102, 0x5A);
    EXPECT_EQ(K6502_Read(0x5100), 0x5A);
    EXPECT_EQ(K6502_Read(0x51FF), 0x5A);
    EXPECT_EQ(K6502_Read(0x5F00), 0x5A);  // bits 8, 12 and 14 set
    // $5000 lacks bit 8 and $4100 lacks bit 12, so neither selects the register and both read as
    // their high byte.
    EXPECT_EQ(K6502_Read(0x5000), 0x50);
    EXPECT_EQ(K6502_Read(0x4100), 0x41);
    K6502_Write(0x5101, 0x11);
    EXPECT_EQ(K6502_Read(0x5100), 0x11);
    K6502_Write(0x5103, 0x33);
    EXPECT_EQ(K6502_Read(0x5100), 0x33);
    // Writes are narrower than reads. $5101, $5102 and $5103 store, while $5100 and $5104 do not,
    // so the $33 has to survive both of these.
    K6502_Write(0x5100, 0x44);
    K6502_Write(0x5104, 0x44);
    EXPECT_EQ(K6502_Read(0x5100), 0x33);
}

TEST(Board83, CounterAsksOnTheThirdLineAndKeepsItsValue) {
    Load(83);
    // $2C is the low byte, 44, and the 1 written to $8201 adds 256, which makes 300.
    K6502_Write(0x8200, 0x2C);
    K6502_Write(0x8201, 0x01);  // 300, enabled
    EXPECT_EQ(RequestLines({}, 0, 100), std::vector<int>({2}));
    // Two lines take 114 each, 300 - 228 = 72. The third line finds less than a full line left,
    // asks, switches the counter off and leaves the 72 in place, so the remaining 97 lines change
    // nothing.
    EXPECT_EQ(Map83_IRQ_Cnt, 72u);
    EXPECT_EQ(Map83_IRQ_Enabled, 0);
    // A zero high byte also leaves the counter disabled. The count of 0 made here therefore stays
    // quiet for 100 lines instead of asking at once.
    K6502_Write(0x8201, 0x00);  // enable 0
    K6502_Write(0x8200, 0x00);
    EXPECT_EQ(RequestLines({}, 0, 100), std::vector<int>());
}

TEST(Board83, ModeRegisterAtPowerOnBySize) {
    // 8 program units start with a mode of 0 and 16 units with $30, which is why both sizes are
    // loaded in turn.
    Load(83, 8, 16);
    EXPECT_EQ(Map83_Regs[1], 0);
    Load(83, 16, 16);
    EXPECT_EQ(Map83_Regs[1], 0x30);
    // Bits 4 and 5 of the outer register move up four places to become the high bits of the
    // pattern page, so $30 gives $300. The table's row with $10 and page $105 rests on the same
    // step.
    K6502_Write(0x8000, 0x30);
    EXPECT_EQ(Map83_Chr_Bank, 0x300u);
}

// --- Board 90. ---

TEST(Board90, MultiplierReadsBackItsLowByte) {
    Load(90);
    // 12 times 34 is 408, or $198, and the register returns just the low byte, $98.
    K6502_Write(0x5000, 12);
    K6502_Write(0x5001, 34);
    EXPECT_EQ(K6502_Read(0x5000), 0x98);  // 408
    // The high byte of the product is not found at $5001; that address reads as its own high byte,
    // $50.
    EXPECT_EQ(K6502_Read(0x5001), 0x50);
    K6502_Write(0x5000, 0xFF);
    K6502_Write(0x5001, 0xFF);
    EXPECT_EQ(K6502_Read(0x5000), 0x01);  // $FE01
}

TEST(Board90, OperandsKeptOverAReset) {
    // The operands are not written again after the second load, so reading $98 there means that
    // both 12 and 34 outlived the reset.
    std::vector<uint8_t> image = MakeBoardImage(90, 8, 16);
    ASSERT_EQ(LoadImage(image), 0);
    K6502_Write(0x5000, 12);
    K6502_Write(0x5001, 34);
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(K6502_Read(0x5000), 0x98);
}

TEST(Board90, SramBankFollowsRegister3InSize2) {
    Load(90);
    // Register 3 is set before the mode, so the mode write itself has to bring page 4 to $6000. In
    // $82 the low two bits choose size 2, the clear bit 2 keeps $E000 fixed, and bit 7 puts ROM at
    // $6000.
    K6502_Write(0x8003, 4);
    K6502_Write(0xD000, 0x82);
    EXPECT_EQ(SRAMBANK, ROM + 4 * 0x2000);
    // The image holds its page number at the start of a program page, so the read confirms through
    // the bus what the pointer check says.
    EXPECT_EQ(K6502_Read(0x6000), 4);
    // The modes outlive the reset: register 3 alone moves $6000 again.
    Load(90);
    // The reset puts cartridge RAM back at $6000 even though the mode bits are kept. The ROM page
    // returns with the next register write, not with the load.
    EXPECT_EQ(SRAMBANK, SRAM);
    K6502_Write(0x8003, 5);
    EXPECT_EQ(SRAMBANK, ROM + 5 * 0x2000);
    // This load starts from cartridge RAM again, so the pointer has to stay there through both of
    // the following writes.
    Load(90);
    K6502_Write(0xD000, 0x86);  // $E000 on register 3: $6000 untouched
    K6502_Write(0x8003, 4);
    EXPECT_EQ(SRAMBANK, SRAM);
}

// $6000 shows program ROM only while size 2, $E000 fixed and the $6000 bit hold; any mode that
// leaves them gives the cartridge RAM back, and what the game stored there reads back.
TEST(Board90, SramBankReturnsToRamWhenTheModeLeavesIt) {
    // Against $82, each value breaks one condition: $02 drops the $6000 bit, $83 changes to size
    // 3, $86 puts $E000 on register 3, and $80 and $81 change to sizes 0 and 1.
    for (uint8_t mode : {0x02, 0x83, 0x86, 0x80, 0x81}) {
        SCOPED_TRACE("$D000 = " + std::to_string(mode));
        // The mode under test can outlive the reset, so each pass writes register 3 and $82 again
        // and checks the ROM mapping before it tries to leave it.
        Load(90);
        K6502_Write(0x8003, 4);
        K6502_Write(0xD000, 0x82);
        ASSERT_EQ(SRAMBANK, ROM + 4 * 0x2000);
        K6502_Write(0x6000, 0xA5);  // stored in the RAM behind the ROM
        K6502_Write(0xD000, mode);
        EXPECT_EQ(SRAMBANK, SRAM);
        // ROM page 4 would read as 4 here, so $A5 shows both that RAM is visible and that the
        // earlier write reached it.
        EXPECT_EQ(K6502_Read(0x6000), 0xA5);
    }
}

TEST(Board90, PowerOnProgramRegistersFromTheSize) {
    // One unit is two pages of 8K. The last four pages would start at 2 - 4 = -2, which the 8-bit
    // registers hold as 254 and 255 before 0 and 1. With 16 pages the start is 12 and nothing
    // wraps.
    Load(90, 1, 1);
    EXPECT_EQ(std::vector<int>(Map90_Prg_Reg, Map90_Prg_Reg + 4),
              std::vector<int>({254, 255, 0, 1}));
    Load(90, 8, 16);
    EXPECT_EQ(std::vector<int>(Map90_Prg_Reg, Map90_Prg_Reg + 4),
              std::vector<int>({12, 13, 14, 15}));
}

// The rendering bits are changed through this register inside a line list, so that the change
// falls on a chosen line.
constexpr uint16_t kMask = 0x2001;
constexpr uint8_t kOn = PPU_R1_SHOW_BG;

TEST(Board90, CounterAsksOnTheFourthCountedLineThenStaysDisabled) {
    Load(90);
    PPU_R1 = 0;
    std::vector<LineWrite> arm = {{0, kMask, kOn}, {0, 0xC005, 3}, {0, 0xC003, 0}};
    EXPECT_EQ(RequestLines(arm, 0, 240), std::vector<int>({3}));
    // The line that asks also clears the enable and the latch, so the rest of the 240 lines bring
    // no second request.
    EXPECT_EQ(Map90_IRQ_Cnt, 0);
    EXPECT_EQ(Map90_IRQ_Enable, 0);
    EXPECT_EQ(Map90_IRQ_Latch, 0);
}

TEST(Board90, CounterCountsOnlyRenderedVisibleLinesAndRunsWhenDisabled) {
    Load(90);
    PPU_R1 = 0;
    // With rendering off, 240 lines leave the count at the 3 it was given.
    EXPECT_EQ(RequestLines({{0, 0xC005, 3}, {0, 0xC004, 0}}, 0, 240), std::vector<int>());
    EXPECT_EQ(Map90_IRQ_Cnt, 3);
    // Vertical blank does not count either.
    EXPECT_EQ(RequestLines({{240, kMask, kOn}}, 240, 23), std::vector<int>());
    EXPECT_EQ(Map90_IRQ_Cnt, 3);
    // Disabled, it still runs down, and the zero line clears the latch: a later enable then
    // asks on the next counted line.
    Load(90);
    PPU_R1 = kOn;
    EXPECT_EQ(RequestLines({{0, 0xC005, 2}}, 0, 4), std::vector<int>());
    EXPECT_EQ(Map90_IRQ_Latch, 0);
    EXPECT_EQ(RequestLines({{4, 0xC003, 0}}, 4, 3), std::vector<int>({4}));
}

TEST(Board90, C002DisablesAndC003OnlyArmsWhenDisabled) {
    Load(90);
    PPU_R1 = kOn;
    EXPECT_EQ(RequestLines({{0, 0xC005, 5}, {0, 0xC003, 0}, {1, 0xC002, 0}}, 0, 20),
              std::vector<int>());
    Load(90);
    PPU_R1 = kOn;
    // A second $C003 while enabled does not reload: the request stays on line 5.
    EXPECT_EQ(RequestLines({{0, 0xC005, 5}, {0, 0xC003, 0}, {2, 0xC005, 9}, {2, 0xC004, 0}}, 0, 20),
              std::vector<int>({9 + 2}));
}

// --- Through the running loop. ---

std::vector<int> g_irqs_per_frame;
// This is a byte like the counter it is compared with, so both wrap at 256 together.
uint8_t g_last_irqs;

// The difference of two readings of RAM[$11] is the number of interrupts since the last call. The
// cast keeps it right over a wrap: from 255 to 2 the subtraction gives -253, which is 3 as a byte.
void CountIrqs() {
    g_irqs_per_frame.push_back(static_cast<uint8_t>(RAM[0x11] - g_last_irqs));
    g_last_irqs = RAM[0x11];
}

TEST(ReadableTimerLoop, Board19AsksOnLine99AndReadsBack7FFF) {
    // Both globals outlive a test, so they are cleared before the callback can add to them.
    g_irqs_per_frame.clear();
    g_last_irqs = 0;
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = 10;
    Headless.on_vblank = CountIrqs;
    ASSERT_EQ(Ombrix_Load(FixturePath("timer_readable.nes").c_str()), 0);
    // A fixture for another board could load just as well, so the board number is checked before
    // the loop runs.
    ASSERT_EQ(MapperNo, 19);
    Ombrix_Main();
    for (int y = 0; y < 240; ++y)
        ASSERT_EQ(Headless.frame[y * 256 + 128], y < 100 ? 0x11 : 0x12) << "row " << y;
    // The program leaves the two halves of the counter it read in RAM[$13] and RAM[$14]; together
    // they are $7FFF, where the count stops.
    EXPECT_EQ(RAM[0x13], 0x7F);
    EXPECT_EQ(RAM[0x14], 0xFF);
    // At least 8 entries make sure that the loop below checks frames 4 to 7 and does not pass on
    // an empty range. The first four frames are left out of the check.
    ASSERT_GE(g_irqs_per_frame.size(), 8u);
    for (size_t f = 4; f < g_irqs_per_frame.size(); ++f)
        EXPECT_EQ(g_irqs_per_frame[f], 1) << "frame " << f;
}

}  // namespace
