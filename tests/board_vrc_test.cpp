// Konami VRC boards (21, 23, 24, 25, 26, 73, 85): windows, pattern slots and name tables after
// each board's writes, and board 85's pattern RAM.
#include <gtest/gtest.h>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/24.h"
#include "mapper/25.h"
#include "mapper/26.h"
#include "mapper/85.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Boards that leave their pattern slots alone show the pattern RAM the reset gave them; a
// row lists the slots a write maps and keeps the rest on Ram(k).
Pages RamWith(std::vector<std::pair<int, int>> mapped) {
    // Works on a copy, so the shared list stays as it is for the other rows. For example, {{1,
    // 0x03}, {7, 0x77}} changes slots 1 and 7 and leaves the other six on pattern RAM.
    Pages pages = kRamPattern;
    // The slot is used as an index without a check and must lie in 0 to 7. If a slot is listed
    // twice, the later pair wins.
    for (auto [slot, page] : mapped) pages[slot] = page;
    return pages;
}

// Images: 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127), horizontal, unless a
// row says otherwise. Built on first use: the shared page lists live in another file.
const std::vector<BoardCase> &VrcRows() {
    // Expected pages are register values reduced modulo the page count, in 8 KB program and 1 KB
    // pattern pages. One 16 KB program unit has 2 pages, so page 5 becomes 1; one 8 KB pattern
    // unit has 8, so 0x0B becomes 3. Sizes that are no power of two need a true remainder, not a
    // bit mask: 0xFF gives 3 of 6 program pages and 15 of 24 pattern pages. Where a slot register
    // comes in halves, they join before the reduction: 0x0A and 0x01 make 0x1A, or 26, which is
    // page 2 of 24.
    static const std::vector<BoardCase> rows = {
        // --- 21: decoding by F00F ---
        {.name = "power on leaves slots",
         .board = 21,
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "B000 05 then B002 01 is page 15",
         .board = 21,
         .writes = {{0xB000, 0x05}, {0xB002, 0x01}},
         .prg = kFirstLast,
         .chr = RamWith({{0, 0x15}}),
         .nametables = kHorizontal},
        {.name = "then B002 02 is page 25",
         .board = 21,
         .writes = {{0xB000, 0x05}, {0xB002, 0x01}, {0xB002, 0x02}},
         .prg = kFirstLast,
         .chr = RamWith({{0, 0x25}}),
         .nametables = kHorizontal},
        {.name = "one half keeps the power on other half",
         .board = 21,
         .writes = {{0xB001, 0x03}, {0xE006, 0x07}},
         .prg = kFirstLast,
         .chr = RamWith({{1, 0x03}, {7, 0x77}}),
         .nametables = kHorizontal},
        {.name = "halves at A2 twins",
         .board = 21,
         .writes = {{0xC004, 0x0A}, {0xC006, 0x01}, {0xD000, 0x12}, {0xD002, 0x34}},
         .prg = kFirstLast,
         .chr = RamWith({{3, 0x1A}, {4, 0x42}}),
         .nametables = kHorizontal},
        {.name = "aliases by F00F and undecoded",
         .board = 21,
         .writes = {{0xBFF0, 0x09}, {0xB005, 0x01}, {0xB008, 0x01}},
         .prg = kFirstLast,
         .chr = RamWith({{0, 0x09}}),
         .nametables = kHorizontal},
        {.name = "program registers",
         .board = 21,
         .writes = {{0x8000, 5}, {0xAFF0, 3}},
         .prg = {5, 3, 14, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "swap moves only later 8000 writes",
         .board = 21,
         .writes = {{0x8000, 3}, {0x9002, 0x02}, {0x8000, 5}},
         .prg = {3, 1, 5, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "swap write alone changes nothing",
         .board = 21,
         .writes = {{0x9002, 0xFF}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "swap bit 1 only",
         .board = 21,
         .writes = {{0x9002, 0xFD}, {0x8000, 5}},
         .prg = {5, 1, 14, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "mirroring 0",
         .board = 21,
         .writes = {{0x9000, 0xFC}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kVertical},
        {.name = "mirroring 1",
         .board = 21,
         .flags6 = 1,
         .writes = {{0x9000, 1}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "mirroring 2 first page",
         .board = 21,
         .writes = {{0x9000, 2}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenA},
        {.name = "mirroring 3 second page",
         .board = 21,
         .writes = {{0x9FF0, 3}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenB},
        {.name = "pages wrap on small images",
         .board = 21,
         .prg16 = 1,
         .chr8 = 1,
         .writes = {{0x8000, 5}, {0xB000, 0x0B}},
         .prg = {1, 1, 0, 1},
         .chr = RamWith({{0, 3}}),
         .nametables = kHorizontal},
        {.name = "pattern RAM keeps slots",
         .board = 21,
         .chr8 = 0,
         .writes = {{0xB000, 5}, {0xE003, 1}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},

        // --- 23: exact addresses ---
        {.name = "power on maps pages 0 to 7",
         .board = 23,
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "B004 and B001 are slot 0 high",
         .board = 23,
         .writes = {{0xB000, 5}, {0xB004, 1}, {0xC000, 6}, {0xC001, 2}},
         .prg = kFirstLast,
         .chr = {0x15, 1, 0x26, 3, 4, 5, 6, 7},
         .nametables = kHorizontal},
        {.name = "B008 is slot 1 low and B00C high",
         .board = 23,
         .writes = {{0xB008, 0x0C}, {0xB00C, 3}, {0xE002, 9}, {0xE003, 4}},
         .prg = kFirstLast,
         .chr = {0, 0x3C, 2, 3, 4, 5, 6, 0x49},
         .nametables = kHorizontal},
        {.name = "other addresses do nothing",
         .board = 23,
         .writes = {{0xB010, 5}, {0xB005, 5}, {0x8001, 3}, {0x9002, 2}, {0xA002, 4}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "program and swap at 9008",
         .board = 23,
         .writes = {{0x800C, 3}, {0x9008, 2}, {0x8004, 5}, {0xA008, 7}},
         .prg = {3, 7, 5, 15},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "swap value AND 2",
         .board = 23,
         .writes = {{0x9008, 1}, {0x8008, 5}},
         .prg = {5, 1, 14, 15},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "mirroring 2 first page",
         .board = 23,
         .writes = {{0x9000, 2}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kScreenA},
        {.name = "pattern RAM",
         .board = 23,
         .chr8 = 0,
         .writes = {{0xB000, 5}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},

        // --- 25: A0 and A1 swapped, whole latch ---
        {.name = "power on leaves slots",
         .board = 25,
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "halves of slots 0 and 1",
         .board = 25,
         .writes = {{0xB000, 5}, {0xB002, 1}, {0xB001, 3}, {0xB003, 2}},
         .prg = kFirstLast,
         .chr = RamWith({{0, 0x15}, {1, 0x23}}),
         .nametables = kHorizontal},
        {.name = "halves start at 0",
         .board = 25,
         .writes = {{0xC000, 0x15}, {0xE003, 7}},
         .prg = kFirstLast,
         .chr = RamWith({{2, 5}, {7, 0x70}}),
         .nametables = kHorizontal},
        {.name = "slot 7 page reduced",
         .board = 25,
         .writes = {{0xE001, 0x0F}, {0xE003, 0x0F}},
         .prg = kFirstLast,
         .chr = RamWith({{7, 127}}),
         .nametables = kHorizontal},
        {.name = "exact addresses only",
         .board = 25,
         .writes = {{0xB004, 5}, {0xB010, 5}, {0x8001, 5}, {0xA004, 5}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "selector at 9002",
         .board = 25,
         .writes = {{0x8000, 3}, {0x9002, 3}, {0x8000, 5}, {0xA000, 7}},
         .prg = {3, 7, 5, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "selector kept through a reset",
         .board = 25,
         .earlier_run = {{0x9002, 2}},
         .writes = {{0x8000, 5}},
         .prg = {0, 1, 5, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "mirroring 2 second page",
         .board = 25,
         .writes = {{0x9000, 2}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenB},
        {.name = "mirroring 3 first page",
         .board = 25,
         .writes = {{0x9000, 3}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenA},
        {.name = "mirroring 0 and 1",
         .board = 25,
         .writes = {{0x9000, 1}, {0x9000, 4}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kVertical},

        // --- 24: exact addresses, 16 KB at 8000 ---
        {.name = "power on leaves slots",
         .board = 24,
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "8000 maps v and v plus 1",
         .board = 24,
         .writes = {{0x8000, 15}},
         .prg = {15, 0, 14, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "8000 not cut to 8 bits",
         .board = 24,
         .prg16 = 255,
         .writes = {{0x8000, 0xFF}},
         .prg = {255, 256, 508, 509},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "C000",
         .board = 24,
         .writes = {{0xC000, 5}, {0xC001, 6}},
         .prg = {0, 1, 5, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "slots D000 to E003",
         .board = 24,
         .writes = {{0xD000, 0x10}, {0xD003, 0x13}, {0xE001, 0x15}, {0xE002, 0xFE}},
         .prg = kFirstLast,
         .chr = RamWith({{0, 0x10}, {3, 0x13}, {5, 0x15}, {6, 126}}),
         .nametables = kHorizontal},
        {.name = "other addresses do nothing",
         .board = 24,
         .writes = {{0xD004, 5}, {0xE010, 5}, {0x8001, 3}, {0xB002, 8}, {0xC004, 3}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "mirroring 04",
         .board = 24,
         .flags6 = 1,
         .writes = {{0xB003, 0xF7}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "mirroring 00",
         .board = 24,
         .writes = {{0xB003, 0xF3}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kVertical},
        {.name = "mirroring 08",
         .board = 24,
         .writes = {{0xB003, 0x08}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenA},
        {.name = "mirroring 0C",
         .board = 24,
         .writes = {{0xB003, 0x0C}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kScreenB},

        // --- 26: A0 and A1 crossed ---
        {.name = "power on maps pages 0 to 7",
         .board = 26,
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "8000 is a 16 KB bank",
         .board = 26,
         .writes = {{0x8000, 0x83}},
         .prg = {6, 7, 14, 15},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "8000 bank wraps",
         .board = 26,
         .prg16 = 3,
         .writes = {{0x8000, 0x04}},
         .prg = {2, 3, 4, 5},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "C000",
         .board = 26,
         .writes = {{0xC000, 9}},
         .prg = {0, 1, 9, 15},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "slots crossed",
         .board = 26,
         .writes = {{0xD001, 0x11}, {0xD002, 0x12}, {0xE001, 0x21}, {0xE002, 0x22}, {0xE003, 0x23}},
         .prg = kFirstLast,
         .chr = {0, 0x12, 0x11, 3, 4, 0x22, 0x21, 0x23},
         .nametables = kHorizontal},
        {.name = "mirroring 08 and 2C second page",
         .board = 26,
         .writes = {{0xB003, 0x2C}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kScreenB},
        {.name = "mirroring 20 vertical",
         .board = 26,
         .writes = {{0xB003, 0xA0}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kVertical},
        {.name = "mirroring 24 horizontal",
         .board = 26,
         .flags6 = 1,
         .writes = {{0xB003, 0x24}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "mirroring 28 first page",
         .board = 26,
         .writes = {{0xB003, 0x28}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kScreenA},
        {.name = "mirroring 80 no change",
         .board = 26,
         .writes = {{0xB003, 0x08}, {0xB003, 0x80}, {0xB003, 0x04}},
         .prg = kFirstLast,
         .chr = kChr0,
         .nametables = kScreenB},
        {.name = "pattern RAM",
         .board = 26,
         .chr8 = 0,
         .writes = {{0xD000, 5}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},

        // --- 73: one 16 KB register ---
        {.name = "F000 16 KB bank",
         .board = 73,
         .chr8 = 0,
         .writes = {{0xF000, 0x85}},
         .prg = {10, 11, 14, 15},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "counter writes leave banks",
         .board = 73,
         .chr8 = 0,
         .writes = {{0x8000, 5}, {0x9000, 5}, {0xA000, 5}, {0xB000, 5}, {0xC000, 2}, {0xF001, 3}},
         .prg = kFirstLast,
         .chr = kRamPattern,
         .nametables = kHorizontal},

        // --- Odd image sizes: 48 KB program (pages 0-5), 24 KB pattern ROM (pages 0-23) ---
        {.name = "odd size power on",
         .board = 23,
         .prg16 = 3,
         .chr8 = 3,
         .prg = {0, 1, 4, 5},
         .chr = kChr0,
         .nametables = kHorizontal},
        {.name = "odd size pages",
         .board = 23,
         .prg16 = 3,
         .chr8 = 3,
         .writes = {{0x8000, 7}, {0xA000, 0xFF}, {0xB000, 0x0F}, {0xB001, 0x0F}},
         .prg = {1, 3, 4, 5},
         .chr = {15, 1, 2, 3, 4, 5, 6, 7},
         .nametables = kHorizontal},
        {.name = "odd size 16 KB bank",
         .board = 24,
         .prg16 = 3,
         .chr8 = 3,
         .writes = {{0x8000, 5}, {0xE003, 0xFF}},
         .prg = {5, 0, 4, 5},
         .chr = RamWith({{7, 15}}),
         .nametables = kHorizontal},
        {.name = "odd size 16 KB bank",
         .board = 73,
         .prg16 = 3,
         .chr8 = 0,
         .writes = {{0xF000, 2}},
         .prg = {4, 5, 4, 5},
         .chr = kRamPattern,
         .nametables = kHorizontal},
        {.name = "odd size halves",
         .board = 25,
         .prg16 = 3,
         .chr8 = 3,
         .writes = {{0xD001, 0x0A}, {0xD003, 0x01}, {0x8000, 9}},
         .prg = {3, 1, 4, 5},
         .chr = RamWith({{5, 2}}),
         .nametables = kHorizontal},

        // --- 85: decoding by F030 (pattern slots on board RAM are checked below) ---
        {.name = "program registers",
         .board = 85,
         .chr8 = 0,
         .writes = {{0x8000, 3}, {0x8010, 4}, {0x9000, 5}, {0x8FCF, 6}},
         .prg = {6, 4, 5, 15},
         .chr = {-1, -1, -1, -1, -1, -1, -1, -1},
         .nametables = kHorizontal},
        {.name = "undecoded keys",
         .board = 85,
         .chr8 = 0,
         .writes = {{0x8020, 3}, {0x9020, 4}, {0xE020, 2}, {0x8008, 3}},
         .prg = {3, 1, 14, 15},
         .chr = {-1, -1, -1, -1, -1, -1, -1, -1},
         .nametables = kHorizontal},
        {.name = "mirroring 2 first page",
         .board = 85,
         .chr8 = 0,
         .writes = {{0xE000, 2}},
         .prg = kFirstLast,
         .chr = {-1, -1, -1, -1, -1, -1, -1, -1},
         .nametables = kScreenA},
        {.name = "mirroring 3 second page",
         .board = 85,
         .chr8 = 0,
         .writes = {{0xEFCF, 3}},
         .prg = kFirstLast,
         .chr = {-1, -1, -1, -1, -1, -1, -1, -1},
         .nametables = kScreenB},
        {.name = "mirroring 0 vertical",
         .board = 85,
         .chr8 = 0,
         .writes = {{0xE000, 0}},
         .prg = kFirstLast,
         .chr = {-1, -1, -1, -1, -1, -1, -1, -1},
         .nametables = kVertical},
    };
    // The list is static, so the reference outlives the call.
    return rows;
}

// The counter bytes and selector these inits leave alone, back at their program-start value.
void ProgramStart() {
    // Board 25's selector decides whether a write to $8000 changes the first window or the third,
    // and it outlasts a reset. Left at 2 by the row with an earlier run, it would send the $8000
    // write of the odd size row to the third window, while that row expects page 3 in the first.
    Map25_Bank_Selector = Map25_IRQ_State = Map25_IRQ_Count = Map25_IRQ_Latch = 0;
    // State, count and latch of board 24 also pass through a load, so a counter started by an
    // earlier test in the same process would still be running under the next row.
    Map24_IRQ_State = Map24_IRQ_Count = Map24_IRQ_Latch = 0;
    // For board 26 the latch is the one counter byte that has to be put back by hand.
    Map26_IRQ_Latch = 0;
}

// The fixture only supplies GetParam and has no SetUp, so a new test on it must call ProgramStart
// itself.
class VrcLayouts : public testing::TestWithParam<BoardCase> {};

TEST_P(VrcLayouts, Layout) {
    // Has to come before the check and not inside it: a row's earlier run may set the selector on
    // purpose and expect to find it again after the reset, as the board 25 row does when it writes
    // 2 to $9002 and later sees page 5 in the third window.
    ProgramStart();
    CheckBoardCase(GetParam());
}

// Row names repeat between boards: "power on leaves slots" stands for 21, 24 and 25, and "odd size
// 16 KB bank" for 24 and 73. gtest refuses duplicate test names, so the name function has to tell
// rows apart by more than their text, and two rows of one board should not share a name.
INSTANTIATE_TEST_SUITE_P(Rows, VrcLayouts, testing::ValuesIn(VrcRows()), BoardCaseName);

// Board RAM page behind each pattern slot (-1 elsewhere).
std::vector<int> BoardRamPages() {
    // Reads the slot pointers themselves and not the bytes behind them, so the result does not
    // depend on what the RAM holds, which may be left over from an earlier test.
    std::vector<int> pages;
    for (int i = 0; i < 8; ++i) {
        // One past the last byte. This relies on Map85_Chr_Ram being declared as an array whose
        // size is visible here; for a pointer, sizeof would give the pointer's own size and nearly
        // every page would come out as -1.
        const uint8_t *end = Map85_Chr_Ram + sizeof Map85_Chr_Ram;
        bool in_ram = PPUBANK[i] >= Map85_Chr_Ram && PPUBANK[i] < end;
        // The byte distance divided by the 1 KB page size: a slot pointing 0x10400 bytes into the
        // RAM is on page 0x41. The distance is taken only after the range test, since subtracting
        // pointers into different arrays has no defined result.
        pages.push_back(in_ram ? static_cast<int>((PPUBANK[i] - Map85_Chr_Ram) / 0x400) : -1);
    }
    return pages;
}

// Board 85 never shows pattern ROM: every slot starts on board RAM page 0, each slot register
// picks any of the 256 pages, and $9010/$9030 are twins of $A000.
TEST(Board85, PatternSlotsOnBoardRam) {
    // Once without pattern ROM and once with 128 KB of it; the same pages are expected both times,
    // because the board ignores the ROM.
    for (uint8_t chr8 : {uint8_t{0}, uint8_t{16}}) {
        SCOPED_TRACE("C8 " + std::to_string(chr8));
        ASSERT_EQ(LoadImage(MakeBoardImage(85, 8, chr8)), 0);
        // On the second pass this also shows that a load puts the slots back, since the first pass
        // left slot 0 on page 0x22 and the others on 0xF9 to 0xFF.
        EXPECT_EQ(BoardRamPages(), std::vector<int>(8, 0));
        // Two slots to each 0x1000 step, the odd one 0x10 higher: slot 5 is 0xC000 + 0x10.
        const uint16_t slots[8] = {0xA000, 0xA010, 0xB000, 0xB010, 0xC000, 0xC010, 0xD000, 0xD010};
        // Setting bits 6 to 11 tries aliases in place of the plain addresses: 0xA010 becomes
        // 0xAFD0, and AND 0xF030 brings it back to 0xA010. The values are the top eight pages, so
        // a register that lost a high bit would show, and each slot gets its own, so a write that
        // reached the wrong slot would show too.
        for (int i = 0; i < 8; ++i) K6502_Write(slots[i] | 0x0FC0, static_cast<uint8_t>(0xF8 + i));
        EXPECT_EQ(BoardRamPages(),
                  std::vector<int>({0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}));
        // Slot 0 still holds 0xF8 from the loop, so a change to 0x21 can only come from this
        // address. The second twin below gets another value for the same reason.
        K6502_Write(0x9010, 0x21);
        EXPECT_EQ(BoardRamPages()[0], 0x21);
        K6502_Write(0x9030, 0x22);
        EXPECT_EQ(BoardRamPages()[0], 0x22);
        K6502_Write(0x9020, 0x23);  // not a slot
        // Still the page from $9030: 0x9020 differs from it only in bit 4, so this fails if the
        // decoding looks at bit 5 alone.
        EXPECT_EQ(BoardRamPages()[0], 0x22);
    }
}

// What the game wrote to board RAM survives a reset of the board.
TEST(Board85, BoardRamKeptThroughReset) {
    ASSERT_EQ(LoadImage(MakeBoardImage(85, 8, 0)), 0);
    // Puts pattern slot 0, which covers PPU addresses 0x0000 to 0x03FF, on board RAM page 0x40.
    K6502_Write(0xA000, 0x40);
    // $2006 takes the high byte first and then the low one, so the two writes set address 0x0010.
    // The test does not read $2002 to reset that order and so counts on the load having left it at
    // the first write.
    K6502_Write(0x2006, 0x00);
    K6502_Write(0x2006, 0x10);
    K6502_Write(0x2007, 0x5A);
    // Page 0x40 starts at 0x40 * 0x400 = 0x10000, so the byte lands at 0x10010. Checking before
    // the reset as well tells a write that never arrived from a byte that the reset wiped.
    EXPECT_EQ(Map85_Chr_Ram[0x40 * 0x400 + 0x10], 0x5A);
    ASSERT_EQ(LoadImage(MakeBoardImage(85, 8, 0)), 0);
    // Looks into the array and not through $2007, because the load has put slot 0 back on page 0,
    // where address 0x0010 is a different byte.
    EXPECT_EQ(Map85_Chr_Ram[0x40 * 0x400 + 0x10], 0x5A);
}

// The board shows only its own RAM, so the game must be able to fill it also when the image
// carries pattern ROM; the ROM itself is never reached.
TEST(Board85, BoardRamWritableOnPatternRomImage) {
    ASSERT_EQ(LoadImage(MakeBoardImage(85, 8, 16)), 0);
    // A copy of all 128 KB, taken after the load and before the first register write. It has to be
    // a copy, since comparing VROM with itself later would prove nothing.
    std::vector<uint8_t> rom(VROM, VROM + 16 * 0x2000);
    // Page and value differ from those in the test above, whose byte stays in board RAM: a
    // leftover 0x5A on page 0x40 cannot pass for this write.
    K6502_Write(0xA000, 0x41);
    K6502_Write(0x2006, 0x00);
    K6502_Write(0x2006, 0x10);
    K6502_Write(0x2007, 0xA5);
    // 0x41 * 0x400 + 0x10 is 0x10410, the board RAM byte behind PPU address 0x0010 while slot 0 is
    // on page 0x41.
    EXPECT_EQ(Map85_Chr_Ram[0x41 * 0x400 + 0x10], 0xA5);
    // Compares the whole ROM and not just one byte, so a write that strayed to any page of it is
    // noticed.
    EXPECT_EQ(std::vector<uint8_t>(VROM, VROM + 16 * 0x2000), rom);
}

}  // namespace
