// The scanline-counting boards 33, 40, 42, 48, 50, 67, 117, 160 and 252: layouts after writes,
// their counters line by line, two through the running loop.
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/160.h"
#include "mapper/252.h"
#include "mapper/33.h"
#include "mapper/40.h"
#include "mapper/42.h"
#include "mapper/48.h"
#include "mapper/67.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/counting_boards_start.h"
#include "tests/support/board_case.h"
#include "tests/support/counter_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Takes the page list by value, so a shared constant such as kRamPattern stays unchanged and calls
// can be nested to alter several slots: With(With(kRamPattern, 0, 0x7C), 7, 1) replaces slots 0
// and 7 and leaves the other six on RAM.
Pages With(Pages base, int slot, int page) {
    base[slot] = page;
    return base;
}

// Expected pages are already reduced to the image size: .prg lists four 8 KB program pages and
// .chr eight 1 KB pattern pages. Cases that give no size expect 16 program and 128 pattern pages.
// So board 33's $8001 = 0x13 gives 19 mod 16 = 3, and its 2K bank 0x85 doubles to 266, which mod
// 128 gives pages 10 and 11. With .chr8 = 3 there are 24 pattern pages, so board 67's bank 0x1D
// doubles to 58 and lands on 10 and 11. Changing an image size therefore means working out every
// expected page of that case again.
const BoardCase kScanlineCases[] = {
    // Board 33: exact addresses.
    {.name = "power on", .board = 33, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "two windows",
     .board = 33,
     .writes = {{0x8000, 5}, {0x8001, 0x13}},
     .prg = {5, 3, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "2K banks",
     .board = 33,
     .writes = {{0x8002, 0x85}, {0x8003, 0x7F}},
     .prg = kFirstLast,
     .chr = {10, 11, 126, 127, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "1K banks",
     .board = 33,
     .writes = {{0xA000, 0x20}, {0xA003, 0x90}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 0x20, 5, 6, 16},
     .nametables = kHorizontal},
    {.name = "mirroring bit 6 clear vertical",
     .board = 33,
     .writes = {{0xE000, 0xBF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring bit 6 set horizontal",
     .board = 33,
     .flags6 = 1,
     .writes = {{0xE000, 0x40}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "exact addresses",
     .board = 33,
     .writes = {{0x8004, 5}, {0xA004, 5}, {0xE003, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 33,
     .chr8 = 0,
     .writes = {{0x8002, 3}, {0xA001, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 40: fixed 4, 5, -, 7 and page (value AND 7) at $C000.
    {.name = "power on", .board = 40, .prg = {4, 5, 0, 7}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "E000 page",
     .board = 40,
     .writes = {{0xE000, 3}},
     .prg = {4, 5, 3, 7},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "FFFF page bits 0 to 2",
     .board = 40,
     .writes = {{0xFFFF, 0x0D}},
     .prg = {4, 5, 5, 7},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "C000 and timer writes leave banks",
     .board = 40,
     .writes = {{0xC000, 3}, {0x8000, 3}, {0xA000, 3}},
     .prg = {4, 5, 0, 7},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "small image wraps fixed pages",
     .board = 40,
     .prg16 = 2,
     .writes = {{0xE000, 6}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 42: last 32 KB, mirroring.
    {.name = "power on",
     .board = 42,
     .prg = {12, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring bit 3 clear vertical",
     .board = 42,
     .writes = {{0xE001, 0xF7}},
     .prg = {12, 13, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring bit 3 set horizontal",
     .board = 42,
     .flags6 = 1,
     .writes = {{0xFFFD, 0x08}},
     .prg = {12, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "odd image",
     .board = 42,
     .prg16 = 3,
     .writes = {{0xE000, 9}},
     .prg = {2, 3, 4, 5},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 48: exact addresses; the value is doubled for every pattern bank.
    {.name = "power on", .board = 48, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "8000 page and mirroring",
     .board = 48,
     .writes = {{0x8000, 0x05}},
     .prg = {5, 1, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "8000 bit 6 horizontal",
     .board = 48,
     .flags6 = 1,
     .writes = {{0x8000, 0x45}},
     .prg = {5, 1, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "E000 takes the mirroring for good",
     .board = 48,
     .writes = {{0xE000, 0x40}, {0x8000, 0x05}},
     .prg = {5, 1, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "E000 vertical",
     .board = 48,
     .writes = {{0xE000, 0x00}, {0x8000, 0x45}},
     .prg = {5, 1, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "8001 page",
     .board = 48,
     .writes = {{0x8001, 0x17}},
     .prg = {0, 7, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "2K banks",
     .board = 48,
     .writes = {{0x8002, 5}, {0x8003, 0x40}},
     .prg = kFirstLast,
     .chr = {10, 11, 0, 1, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "1K banks doubled",
     .board = 48,
     .writes = {{0xA000, 3}, {0xA003, 0x41}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 6, 5, 6, 2},
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 48,
     .chr8 = 0,
     .writes = {{0x8002, 5}, {0xA000, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 50: $4020-style addresses, value bits rearranged into the page at $C000.
    {.name = "power on",
     .board = 50,
     .prg = {8, 9, 0, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "bit 0 is page bit 2",
     .board = 50,
     .writes = {{0x4020, 1}},
     .prg = {8, 9, 4, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "bits 1 2 are page bits 0 1",
     .board = 50,
     .writes = {{0x4020, 6}},
     .prg = {8, 9, 3, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "bit 3 stays",
     .board = 50,
     .writes = {{0x4020, 0x0A}},
     .prg = {8, 9, 9, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "aliases 4021 4030 5020",
     .board = 50,
     .writes = {{0x4021, 2}, {0x4030, 1}, {0x5020, 0x0F}},
     .prg = {8, 9, 15, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "bit 8 is the enable",
     .board = 50,
     .writes = {{0x4120, 1}},
     .prg = {8, 9, 0, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4040 and 8000 undecoded",
     .board = 50,
     .writes = {{0x4040, 1}, {0x8000, 1}, {0x4000 | 0x20, 0}},
     .prg = {8, 9, 0, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "small image",
     .board = 50,
     .prg16 = 2,
     .writes = {{0x4020, 0x0F}},
     .prg = {0, 1, 3, 3},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 67: by (address AND $F800).
    {.name = "power on",
     .board = 67,
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "power on 24 pattern pages",
     .board = 67,
     .chr8 = 3,
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 20, 21, 22, 23},
     .nametables = kHorizontal},
    {.name = "power on 8 pattern pages",
     .board = 67,
     .chr8 = 1,
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "power on pattern RAM",
     .board = 67,
     .chr8 = 0,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "2K banks",
     .board = 67,
     .writes = {{0x8800, 5}, {0x9800, 6}, {0xA800, 0x87}, {0xBFFF, 0xFF}},
     .prg = kFirstLast,
     .chr = {10, 11, 12, 13, 14, 15, 126, 127},
     .nametables = kHorizontal},
    {.name = "2K bank 8 bit cut of reduced page",
     .board = 67,
     .chr8 = 3,
     .writes = {{0x8800, 0x1D}},
     .prg = kFirstLast,
     .chr = {10, 11, 2, 3, 20, 21, 22, 23},
     .nametables = kHorizontal},
    {.name = "8000 undecoded",
     .board = 67,
     .writes = {{0x8000, 5}, {0x9000, 5}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "16K bank",
     .board = 67,
     .writes = {{0xF800, 3}},
     .prg = {6, 7, 14, 15},
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "16K bank wraps",
     .board = 67,
     .writes = {{0xFFFF, 0x89}},
     .prg = {2, 3, 14, 15},
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "mirroring 0 vertical",
     .board = 67,
     .writes = {{0xE800, 0}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kVertical},
    {.name = "mirroring 1 horizontal",
     .board = 67,
     .flags6 = 1,
     .writes = {{0xE800, 1}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "mirroring 2 first screen",
     .board = 67,
     .writes = {{0xE800, 2}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kScreenA},
    {.name = "mirroring 3 second screen",
     .board = 67,
     .writes = {{0xEFFF, 3}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 124, 125, 126, 127},
     .nametables = kScreenB},

    // Board 117: exact addresses.
    {.name = "power on", .board = 117, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "three windows",
     .board = 117,
     .writes = {{0x8000, 3}, {0x8001, 4}, {0x8002, 0x15}},
     .prg = {3, 4, 5, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "slots",
     .board = 117,
     .writes = {{0xA000, 0x22}, {0xA005, 0x90}},
     .prg = kFirstLast,
     .chr = {0x22, 1, 2, 3, 4, 16, 6, 7},
     .nametables = kHorizontal},
    {.name = "exact addresses",
     .board = 117,
     .writes = {{0x8003, 3}, {0xA008, 3}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 117,
     .chr8 = 0,
     .writes = {{0xA000, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 160: exact addresses; slots unmapped at power-on.
    {.name = "power on",
     .board = 160,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "three windows",
     .board = 160,
     .writes = {{0x8000, 3}, {0x8001, 4}, {0x8002, 0x15}},
     .prg = {3, 4, 5, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "slots",
     .board = 160,
     .writes = {{0x9000, 0x7C}, {0x9007, 0x81}},
     .prg = kFirstLast,
     .chr = With(With(kRamPattern, 0, 0x7C), 7, 1),
     .nametables = kHorizontal},

    // Board 252: program by $x000-$xFFF, pattern halves by (address AND $F00C).
    {.name = "power on", .board = 252, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program anywhere in 8000 and A000",
     .board = 252,
     .writes = {{0x8000, 3}, {0x8FFF, 4}, {0xA123, 0x15}, {0x9000, 7}, {0xB000 | 0x0FF3, 0}},
     .prg = {4, 5, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "slot 0 page 25",
     .board = 252,
     .writes = {{0xB000, 5}, {0xB004, 2}},
     .prg = kFirstLast,
     .chr = {0x25, 1, 2, 3, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "slot 7 page 7F",
     .board = 252,
     .writes = {{0xE008, 0x0F}, {0xE00C, 0x07}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 4, 5, 6, 0x7F},
     .nametables = kHorizontal},
    {.name = "halves keep power on register",
     .board = 252,
     .writes = {{0xB0F8, 0x0A}, {0xC0F4, 0x01}},
     .prg = kFirstLast,
     .chr = {0, 0x0A, 0x12, 3, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 252,
     .chr8 = 0,
     .writes = {{0xB000, 5}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
};

BOARD_CASES(ScanlineBoards, kScanlineCases);

// The defaults give 8 program units of 16 KB (16 pages of 8 KB) and 16 pattern units of 8 KB (128
// pages of 1 KB); the page numbers expected below depend on them. ASSERT_EQ needs a void function,
// and when it fails it leaves only this helper: the calling test goes on.
void Load(int board, uint8_t prg16 = 8, uint8_t chr8 = 16) {
    ASSERT_EQ(LoadImage(MakeBoardImage(board, prg16, chr8)), 0);
}

// Which 8 KB program page stands at $6000, found from the distance of SRAMBANK to the start of
// ROM, or -1 while the window shows SRAM. The result means something only if SRAMBANK points at
// one of these two memories.
int SramPage() { return SRAMBANK == SRAM ? -1 : static_cast<int>((SRAMBANK - ROM) / 0x2000); }

// Boards 40, 42 and 50 show program ROM at $6000 where others have SRAM. BoardCase lists hold only
// the four windows from $8000 up, so this window is tested here.
TEST(ScanlineBoardsRom6000, ProgramPagesAt6000) {
    struct Row {
        int board;
        uint8_t prg16;
        std::vector<Poke> writes;
        int page;
    };
    // Pages wrap at the image size as they do in the windows above $8000. Board 40's fixed page 6
    // becomes 6 mod 4 = 2 in a 32 KB image, board 50's page 15 becomes 3, and board 42's value
    // 0x0D in a 48 KB image of six pages becomes 13 mod 6 = 1.
    const Row rows[] = {
        {40, 8, {}, 6},
        {40, 2, {}, 2},
        {42, 8, {}, 0},
        {42, 8, {{0xE000, 5}}, 5},
        {42, 8, {{0xFFFC, 0x1F}}, 15},
        {42, 3, {{0xE000, 0x0D}}, 1},
        {50, 8, {}, 15},
        {50, 2, {}, 3},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE("board " + std::to_string(r.board) + ", P16 " + std::to_string(r.prg16) +
                     ", writes:" + Writes(r.writes));
        Load(r.board, r.prg16);
        for (const Poke &w : r.writes) K6502_Write(w.addr, w.value);
        // The page is checked twice: by the bank pointer, and by what the CPU reads through the
        // bus. The second check relies on each 8 KB page of the built image starting with its own
        // page number.
        EXPECT_EQ(SramPage(), r.page);
        EXPECT_EQ(K6502_Read(0x6000), r.page);
    }
}

// Without pattern ROM the slots stay on RAM, yet the registers must still take the writes. There
// is no page count to reduce by here, so the doubled 2K value is only cut to 8 bits: 0x85 * 2 =
// 0x10A leaves 10, and the second half is 11. $A002 is the third of the 1K registers and fills
// entry 6; entries that got no write stay 0.
TEST(Board33, PatternWritesRecordedAlsoWithoutPatternRom) {
    Load(33, 8, 0);
    K6502_Write(0x8002, 0x85);
    K6502_Write(0x8003, 0x03);
    K6502_Write(0xA002, 0x77);
    EXPECT_EQ(std::vector<int>(Map33_Regs, Map33_Regs + 8),
              std::vector<int>({10, 11, 6, 7, 0, 0, 0x77, 0}));
}

TEST(Board33, CounterRegistersStoredButNoInterrupt) {
    Load(33);
    // Rendering is switched on so that a silent counter can't be explained by the picture being
    // off.
    PPU_R1 = PPU_R1_RENDERING;
    // The order matters: $C000 sets the counter with which the $C001 value is then compared. $E002
    // afterwards stores its value straight into the enable register, replacing the 0xFF.
    K6502_Write(0xC000, 0x20);
    K6502_Write(0xC001, 0x20);  // equal to the counter: $FF
    EXPECT_EQ(Map33_IRQ_Enable, 0xFF);
    EXPECT_EQ(Map33_IRQ_Cnt, 0x20);
    K6502_Write(0xE002, 0x05);
    EXPECT_EQ(Map33_IRQ_Enable, 0x05);
    // Two whole frames of lines, with the enable register non-zero, must bring no request at all.
    EXPECT_EQ(RequestLines({}, 0, 263 * 2), std::vector<int>());
}

// --- Counters, line by line. ---

constexpr uint16_t kMask = 0x2001;  // the picture unit's rendering bits
// Background alone is enough for a line to count; b48_sprites_count shows that sprites alone do as
// well.
constexpr uint8_t kOn = PPU_R1_SHOW_BG;

const CounterCase kCounterCases[] = {
    // 40: 37 lines after arming, whatever the picture; once per arming.
    {"b40_37th_line", 40, {{10, 0xA000, 0}}, 0, 263 * 2, {}, {46}},
    {"b40_rearm", 40, {{10, 0xA000, 0}, {100, 0xA000, 0}}, 0, 263, {}, {46, 136}},
    {"b40_disable", 40, {{10, 0xA000, 0}, {40, 0x8000, 0}}, 0, 263, {}, {}},
    {"b40_in_vblank", 40, {{250, 0xBFFF, 0}}, 250, 100, {}, {23}},
    // 42: up to $D7 from 0 every line: the 215th.
    {"b42_215th_line", 42, {{0, 0xE002, 2}}, 0, 263 * 2, {}, {214}},
    {"b42_disable_clears",
     42,
     {{0, 0xE002, 2}, {100, 0xE002, 0}, {101, 0xE002, 2}},
     0,
     400,
     {},
     {101 + 214 - 263}},
    {"b42_reenable_at_D7_asks_next_line",
     42,
     {{0, 0xE002, 2}, {230, 0xFFFE, 0xFF}},
     0,
     263,
     {},
     {214, 230}},
    // 48: counted lines to $FF.
    {"b48_FE_second_counted_line",
     48,
     {{0, kMask, kOn}, {0, 0xC000, 0xFE}, {0, 0xC001, 1}},
     0,
     263,
     {},
     {1}},
    {"b48_rendering_off_no_count",
     48,
     {{0, kMask, 0}, {0, 0xC000, 0xFE}, {0, 0xC001, 1}},
     0,
     263,
     {},
     {}},
    {"b48_vblank_lines_not_counted",
     48,
     {{239, kMask, kOn}, {239, 0xC000, 0xFE}, {239, 0xC001, 1}},
     239,
     30,
     {},
     {0}},
    {"b48_sprites_count",
     48,
     {{0, kMask, PPU_R1_SHOW_SP}, {0, 0xC000, 0xF0}, {0, 0xC001, 0xFF}},
     0,
     263,
     {},
     {15}},
    {"b48_C001_bit0_only",
     48,
     {{0, kMask, kOn}, {0, 0xC000, 0xFE}, {0, 0xC001, 0xFE}},
     0,
     263,
     {},
     {}},
    // 50: line 21 of every frame.
    {"b50_line_21", 50, {{0, 0x4120, 1}}, 0, 263 * 3, {}, {21, 21, 21}},
    {"b50_disabled", 50, {{0, 0x4120, 1}, {0, 0x4120, 0xFE}}, 0, 263, {}, {}},
    // 67: loaded with 2, the 12th counted line; reloads from the latch (32: 42 lines on).
    {"b67_12th_line_and_reload",
     67,
     {{0, kMask, kOn}, {0, 0xC800, 2}, {0, 0xC800, 0x20}, {0, 0xD800, 0x10}},
     0,
     100,
     {},
     {11, 53, 95}},
    {"b67_rendering_off",
     67,
     {{0, kMask, 0}, {0, 0xC800, 2}, {0, 0xC800, 0x20}, {0, 0xD800, 0x10}},
     0,
     240,
     {},
     {}},
    {"b67_enable_bit4_only",
     67,
     {{0, kMask, kOn}, {0, 0xC800, 2}, {0, 0xC800, 0x20}, {0, 0xD800, 0xEF}},
     0,
     240,
     {},
     {}},
    // Loaded above $F6: (n - $F6) lines, here 1 and then 2 after each reload.
    {"b67_above_F6",
     67,
     {{0, kMask, kOn}, {0, 0xC800, 0xF7}, {0, 0xC800, 0xF8}, {0, 0xD800, 0x10}},
     0,
     8,
     {},
     {0, 2, 4, 6}},
    // 117: the target line, once per arming.
    {"b117_line_100_once", 117, {{0, 0xC001, 100}}, 0, 263 * 2, {}, {100}},
    {"b117_C003_line_250", 117, {{0, 0xC003, 250}}, 0, 263, {}, {250}},
    {"b117_line_0_disarms", 117, {{0, 0xC001, 100}, {50, 0xC002, 0}}, 0, 263, {}, {}},
    {"b117_second_enable", 117, {{0, 0xE000, 0xFE}, {0, 0xC001, 100}}, 0, 263, {}, {}},
    {"b117_rearm", 117, {{0, 0xC001, 100}, {150, 0xC002, 200}}, 0, 263, {}, {100, 200}},
    // 160: every line up to $FF.
    {"b160_FE", 160, {{10, 0xC001, 0xFE}, {10, 0xC000, 0}}, 0, 263, {}, {11}},
    {"b160_C003_counter",
     160,
     {{10, 0xC001, 0xFE}, {10, 0xC000, 0}, {10, 0xC003, 0x00}},
     0,
     300,
     {},
     {10 + 255 - 263}},
    {"b160_C002_disables",
     160,
     {{10, 0xC001, 0xFE}, {10, 0xC000, 0}, {10, 0xC002, 0}},
     0,
     263,
     {},
     {}},
    // 252: the request stands until acknowledged.
    {"b252_FE_value_2_until_ack",
     252,
     {{10, 0xF000, 0x0E}, {10, 0xF004, 0x0F}, {10, 0xF008, 2}, {15, 0xF00C, 0}},
     0,
     100,
     {},
     {11, 12, 13, 14}},
    {"b252_value_3_rearms",
     252,
     {{10, 0xF000, 0x00}, {10, 0xF004, 0x0F}, {10, 0xF008, 3}, {30, 0xF00C, 0}},
     0,
     46,
     {},
     {25, 26, 27, 28, 29, 41, 42, 43, 44, 45}},
    {"b252_latch_write_clears_pending",
     252,
     {{10, 0xF000, 0x0E}, {10, 0xF004, 0x0F}, {10, 0xF008, 2}, {13, 0xF000, 0x0E}},
     0,
     100,
     {},
     {11, 12}},
    {"b252_bit1_clear_no_count",
     252,
     {{10, 0xF000, 0x0E}, {10, 0xF004, 0x0F}, {10, 0xF008, 1}},
     0,
     300,
     {},
     {}},
};

// The writes of a case are made once, on the first pass over their line, so a run over
// several frames shows what one arming does.
void CheckScanlineCase(const CounterCase &c) {
    Load(c.board);
    // Each case starts with rendering off whatever ran before it. Cases for boards that count only
    // rendered lines therefore have to switch it on with their own write to $2001, and the
    // rendering-off cases start from a known state.
    PPU_R1 = 0;
    EXPECT_EQ(RequestLinesOnce(c.writes, c.first_line, c.lines, c.acknowledge), c.requests);
}

COUNTER_CASES(ScanlineCounters, RequestsOnTheseLines, kCounterCases, CheckScanlineCase);

TEST(Board40, CountRunsOnBelowZeroWithoutAskingAgain) {
    Load(40);
    EXPECT_EQ(RequestLinesOnce({{0, 0xA000, 0}}, 0, 263 * 4), std::vector<int>({36}));
    EXPECT_EQ(Map40_Line_To_IRQ, 0u - (263u * 4 - 37));
    EXPECT_EQ(Map40_IRQ_Enable, 1);
}

TEST(Board42, CounterStaysAtD7AndIsKeptOverAReset) {
    std::vector<uint8_t> image = MakeBoardImage(42, 8, 16);
    ASSERT_EQ(LoadImage(image), 0);
    // One frame is more than the 215 lines needed. The counter must stop at 0xD7 when it asks, and
    // the request must clear the enable flag.
    RequestLinesOnce({{0, 0xE002, 2}}, 0, 263);
    EXPECT_EQ(Map42_IRQ_Cnt, 0xD7);
    EXPECT_EQ(Map42_IRQ_Enable, 0);
    // Writing 0 clears the counter before 2 enables it again. Without the clearing write it would
    // still stand at 0xD7 and ask on the very next line, as b42_reenable_at_D7_asks_next_line
    // shows.
    K6502_Write(0xE002, 0);
    K6502_Write(0xE002, 2);
    RequestLines({}, 0, 100);
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(Map42_IRQ_Cnt, 100);
    EXPECT_EQ(Map42_IRQ_Enable, 1);
    EXPECT_EQ(RequestLines({}, 0, 263), std::vector<int>({114}));
}

TEST(Board48, CounterStopsAfterTheRequest) {
    Load(48);
    EXPECT_EQ(RequestLinesOnce({{0, kMask, kOn}, {0, 0xC000, 0xFE}, {0, 0xC001, 1}}, 0, 263 * 2),
              std::vector<int>({1}));
    EXPECT_EQ(Map48_IRQ_Enable, 0);
    EXPECT_EQ(Map48_IRQ_Cnt, 0xFF);
}

// The counter goes down and asks on reaching 0xF6, wrapping below 0: a load of 2 takes 12 lines,
// since 2 - 12 = -10 is 0xF6 in a byte. Loaded with 0xF6 itself it must go all the way round
// instead of asking at once.
TEST(Board67, F6LoadWaits256CountedLines) {
    Load(67);
    // 256 counted lines take two frames of 240.
    std::vector<LineWrite> arm = {
        {0, kMask, kOn}, {0, 0xC800, 0xF6}, {0, 0xC800, 0xF6}, {0, 0xD800, 0x10}};
    EXPECT_EQ(RequestLinesOnce(arm, 0, 263 * 2), std::vector<int>({15}));
    EXPECT_EQ(Map67_IRQ_Latch, 0xF6);
}

// Board 160's refresh: the pattern pages each type brings on its fixed lines.
TEST(Board160, RefreshTypesReplacePagesOnTheirLines) {
    // One value written to $9000 both maps slot 0 and chooses a refresh type; the line then
    // decides whether that type replaces pages.
    struct Row {
        uint8_t value;  // written to $9000
        int line;
        Pages slots;  // after the line's hook
    };
    const Row rows[] = {
        {0x2B, 0, {0x58, 0x59, 0x5A, 0x5B, 0x58, 0x59, 0x5A, 0x5B}},
        {0x2B, 239, {0x58, 0x59, 0x5A, 0x5B, 0x58, 0x59, 0x5A, 0x5B}},
        {0xA8, 0, {0x78, 0x79, 0x7A, 0x7B, 0x78, 0x79, 0x7A, 0x7B}},
        {0x1F, 239, {0x7C, 0x7D, 0x7E, 0x7F, 0x7C, 0x7D, 0x7E, 0x7F}},
        {0x18, 0, {0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77}},
        {0x18, 128, {0x74, 0x75, 0x76, 0x77, 0x74, 0x75, 0x76, 0x77}},
        {0x60, 0, {0x5C, 0x5D, 0x5E, 0x5F, 0x7C, 0x7D, 0x7E, 0x7F}},
        {0x60, 160, {0x60, 0x61, 0x5E, 0x5F, 0x7C, 0x7D, 0x7E, 0x7F}},
        {0x7C, 64, {0x6C, 0x6D, 0x6E, 0x6F, Ram(4), Ram(5), Ram(6), Ram(7)}},
        {0x7C, 128, {0x68, 0x69, 0x6A, 0x6B, Ram(4), Ram(5), Ram(6), Ram(7)}},
        // Lines a type does not name leave the slots as written.
        {0x7C, 0, {0x7C, Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},
        {0x2B, 64, {0x2B, Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},
        {0x00, 0, {0x00, Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE("$9000 = " + std::to_string(r.value) + ", line " + std::to_string(r.line));
        Load(160);
        K6502_Write(0x9000, r.value);
        // Run for the effect of the line's hook on the pattern slots; the returned request lines
        // are not needed.
        RequestLines({}, r.line, 1);
        EXPECT_EQ(PatternSlots(), r.slots);
    }
}

TEST(Board160, Type4ShowsItsPagesFromLine64And128) {
    Load(160);
    K6502_Write(0x9000, 0x7C);
    RequestLines({}, 0, 64);
    EXPECT_EQ(PatternSlots()[0], 0x7C);
    RequestLines({}, 64, 1);
    EXPECT_EQ(PatternSlots(), Pages({0x6C, 0x6D, 0x6E, 0x6F, Ram(4), Ram(5), Ram(6), Ram(7)}));
    RequestLines({}, 65, 63);
    EXPECT_EQ(PatternSlots()[0], 0x6C);
    RequestLines({}, 129 - 1, 1);
    EXPECT_EQ(PatternSlots(), Pages({0x68, 0x69, 0x6A, 0x6B, Ram(4), Ram(5), Ram(6), Ram(7)}));
}

// 0xA8 selects type 2 and 0x7C type 4. A $9002 write resets only type 2, and the value 0xE8 is the
// exception that keeps it; type 4 survives even a 0. The type is read directly because no line
// runs in between to make the refresh visible in the slots.
TEST(Board160, Write9002EndsType2UnlessE8) {
    Load(160);
    K6502_Write(0x9000, 0xA8);
    K6502_Write(0x9002, 0xE8);
    EXPECT_EQ(Map160_Refresh_Type, 2);
    K6502_Write(0x9002, 0xE9);
    EXPECT_EQ(Map160_Refresh_Type, 0);
    K6502_Write(0x9000, 0x7C);
    K6502_Write(0x9002, 0x00);
    EXPECT_EQ(Map160_Refresh_Type, 4);
}

TEST(Board160, RefreshWithoutPatternRomKeepsRam) {
    Load(160, 8, 0);
    K6502_Write(0x9000, 0x2B);
    RequestLines({}, 0, 1);
    EXPECT_EQ(PatternSlots(), kRamPattern);
}

// Bit 1 of the $F008 value lets the counter run and bit 0 says whether it goes on after an
// acknowledge at $F00C. With 3 the enable value is kept, which gives the repeated requests of
// b252_value_3_rearms; with 2 the acknowledge switches the board off.
TEST(Board252, AcknowledgeKeepsCountingOnlyWithBit0) {
    Load(252);
    K6502_Write(0xF008, 3);
    K6502_Write(0xF00C, 0);
    EXPECT_EQ(Map252_IRQ_Enable, 3);
    K6502_Write(0xF008, 2);
    K6502_Write(0xF00C, 0);
    EXPECT_EQ(Map252_IRQ_Enable, 0);
}

// --- Through the running loop. ---

std::vector<int> g_irqs_per_frame;
// The counter value at the previous vertical blank. It outlives a test, so RunFixture has to clear
// it together with the list above.
uint8_t g_last_irqs;

// Turns the running interrupt count that the fixture keeps at RAM $11 into a count per frame. The
// cast to a byte keeps the difference right when the count wraps: from 254 to 1 gives 1 - 254 =
// -253, which is 3. This holds as long as a frame has fewer than 256 interrupts.
void CountIrqs() {
    g_irqs_per_frame.push_back(static_cast<uint8_t>(RAM[0x11] - g_last_irqs));
    g_last_irqs = RAM[0x11];
}

// Each row's backdrop colour at the middle of the row.
std::vector<int> RowColours() {
    std::vector<int> rows;
    for (int y = 0; y < 240; ++y) rows.push_back(Headless.frame[y * 256 + 128]);
    return rows;
}

// The colour of every row: `base` up to each change row, then one more per change.
std::vector<int> Expected(int base, const std::vector<int> &changes) {
    // The change rows must be in ascending order, because an entry that lies behind the current
    // row is never passed and holds up all later ones. Expected(0x11, {100, 160, 220}) gives 0x11
    // on rows 0 to 99, 0x12 to row 159, 0x13 to row 219 and 0x14 on the rest. A row listed twice
    // raises the colour by two.
    std::vector<int> rows;
    int colour = base;
    size_t next = 0;
    for (int y = 0; y < 240; ++y) {
        while (next < changes.size() && changes[next] == y) {
            ++colour;
            ++next;
        }
        rows.push_back(colour);
    }
    return rows;
}

void RunFixture(const char *name, int board) {
    // The per-frame list and the last count are globals shared by the loop tests, so they are
    // cleared before each run; otherwise the first difference would be taken against the previous
    // fixture's count.
    g_irqs_per_frame.clear();
    g_last_irqs = 0;
    Headless_Reset();
    // The palette, frame limit and vertical-blank hook are set after the reset, so it can't undo
    // them, and before Ombrix_Main, which runs the frames that fill the list and the picture.
    Headless_InitPalette();
    Headless.frames_wanted = 10;
    Headless.on_vblank = CountIrqs;
    ASSERT_EQ(Ombrix_Load(FixturePath(name).c_str()), 0);
    ASSERT_EQ(MapperNo, board);
    Ombrix_Main();
    // The callers check counts from index 4 on. Without this lower bound a run that ended early
    // would leave their loops nothing to compare, and they would pass.
    ASSERT_GE(g_irqs_per_frame.size(), 8u);
}

TEST(ScanlineCounterLoop, Board67AsksOnLines99_159_219) {
    RunFixture("timer_counted.nes", 67);
    // Requests at the end of lines 99, 159 and 219 show from the next row on.
    EXPECT_EQ(RowColours(), Expected(0x11, {100, 160, 220}));
    // The first four entries are left out, because the program needs time to start and arm its
    // counter; from then on every frame must have exactly three interrupts.
    for (size_t f = 4; f < g_irqs_per_frame.size(); ++f)
        EXPECT_EQ(g_irqs_per_frame[f], 3) << "frame " << f;
}

TEST(ScanlineCounterLoop, Board117AsksOnceOnLine100) {
    RunFixture("timer_line.nes", 117);
    EXPECT_EQ(RowColours(), Expected(0x11, {101}));
    for (size_t f = 4; f < g_irqs_per_frame.size(); ++f)
        EXPECT_EQ(g_irqs_per_frame[f], 1) << "frame " << f;
}

TEST(ScanlineCounterLoop, Board252AsksOnLines99And219WithItsRequestsAcknowledged) {
    RunFixture("timer_pending.nes", 252);
    // This board's request stands until acknowledged, as the line-by-line cases show. If the
    // program's handler didn't acknowledge it, the interrupt would be taken again at once, so
    // exactly two changes of colour and a count of two per frame also prove that each request
    // ended.
    EXPECT_EQ(RowColours(), Expected(0x11, {100, 220}));
    for (size_t f = 4; f < g_irqs_per_frame.size(); ++f)
        EXPECT_EQ(g_irqs_per_frame[f], 2) << "frame " << f;
}

}  // namespace
