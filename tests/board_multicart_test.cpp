// The multicart boards: layouts after writes whose address or value carries the banks, locks,
// choices kept across resets, and the $4xxx/$5xxx registers.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/state.h"
#include "core/snapshot.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/230.h"
#include "mapper/235.h"
#include "mapper/mapper.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The table is built while the program starts, before the harness's own constants of the same
// meaning are guaranteed to exist, so it uses these.
const Pages kHorizontal = {8, 8, 9, 9};
// Entries stand for the name tables at $2000, $2400, $2800 and $2C00 in that order, so here left
// and right differ while top and bottom repeat. Constants in one file are initialised in the order
// they are defined, so those used by kCases must stay above it, or the table would copy them
// before they are constructed.
const Pages kVertical = {8, 9, 8, 9};
// One-screen mirroring: the four name tables share page 8. Board 235 reaches it with the write to
// $A405.
const Pages kScreenA = {8, 8, 8, 8};
// The other one-screen choice, on page 9, which keeps a board that picks the wrong one of the two
// pages from passing. Board 233 reaches it with value $C0.
const Pages kScreenB = {9, 9, 9, 9};
// Three name tables share page 8 and the last has page 9. Board 233 gives this for value 0,
// although at power on, before a write, it is still horizontal.
const Pages kThreeOne = {8, 8, 8, 9};
// Program pages are counted in 8 KB, so an image of 8 x 16 KB has pages 0 to 15: the first 16 KB
// bank is 0 and 1, the last is 14 and 15. This holds for that image size alone; 16 x 16 KB would
// end in 30 and 31.
const Pages kFirstLast = {0, 1, 14, 15};
// Pattern pages are counted in 1 KB, so 8 KB bank n starts at page 8 * n. This is bank 0; bank 5
// would be pages 40 to 47, written PageRun(40, 8).
const Pages kChr0 = {0, 1, 2, 3, 4, 5, 6, 7};
// Ram(n) marks a page of pattern RAM, so that it can't be mistaken for pattern ROM page n. It also
// serves rows whose image has pattern ROM: board 51 stays on RAM throughout, and board 234 shows
// RAM until its registers are first written.
const Pages kRamPattern = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)};

// Rows use images of 8 x 16 KB program and 16 x 8 KB pattern ROM unless they say otherwise;
// boards built for pattern RAM get images without pattern ROM.
const std::vector<BoardCase> kCases = {
    // 15: four value registers; the 16 KB bank is reduced by unit and kept in 8 bits.
    {"power on", 15, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"8000 32K", 15, 8, 0, 0, {}, {{0x8000, 0x05}}, {10, 11, 12, 13}, kRamPattern, kVertical},
    {"8000 wraps", 15, 8, 0, 0, {}, {{0x8000, 0x27}}, {14, 15, 0, 1}, kRamPattern, kHorizontal},
    {"8001 C000", 15, 8, 0, 0, {}, {{0x8001, 0x03}}, {0, 1, 6, 7}, kRamPattern, kHorizontal},
    {"8002 one page", 15, 8, 0, 0, {}, {{0x8002, 0x83}}, {7, 7, 7, 7}, kRamPattern, kHorizontal},
    {"8003 C000 mirror", 15, 8, 0, 0, {}, {{0x8003, 0x02}}, {0, 1, 4, 5}, kRamPattern, kVertical},
    {"8004 not decoded", 15, 8, 0, 0, {}, {{0x8004, 0x05}}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"odd size 8002", 15, 3, 0, 0, {}, {{0x8002, 0x85}}, {5, 5, 5, 5}, kRamPattern, kHorizontal},

    // 41: outer register from a $6000-$67FF address, pattern gated by its bit 2.
    {"power on", 41, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"outer then pattern",
     41,
     8,
     16,
     0,
     {},
     {{0x6025, 0}, {0x8000, 2}},
     {4, 5, 6, 7},
     PageRun(16, 8),
     kHorizontal},
    {"outer pattern bits",
     41,
     8,
     16,
     0,
     {},
     {{0x601C, 0}, {0x8000, 1}},
     {0, 1, 2, 3},
     PageRun(104, 8),
     kVertical},
    {"pattern disabled",
     41,
     8,
     16,
     0,
     {},
     {{0x6018, 0}, {0x8000, 3}},
     {0, 1, 2, 3},
     kChr0,
     kVertical},
    {"6800 not decoded", 41, 8, 16, 0, {}, {{0x6804, 0}}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"odd sizes",
     41,
     3,
     3,
     0,
     {},
     {{0x600C, 0}, {0x8000, 1}},
     {4, 5, 0, 1},
     {16, 17, 18, 19, 20, 21, 22, 23},
     kVertical},
    {"enable kept across reset",
     41,
     8,
     16,
     0,
     {{0x601C, 0}},
     {{0x8000, 1}},
     {0, 1, 2, 3},
     PageRun(104, 8),
     kHorizontal},
    {"disable kept across reset",
     41,
     8,
     16,
     0,
     {{0x6018, 0}},
     {{0x8000, 1}},
     {0, 1, 2, 3},
     kChr0,
     kHorizontal},

    // 46: outer banks from $6000-$7FFF values, inner from $8000-$FFFF values.
    {"power on", 46, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kVertical},
    {"outer", 46, 8, 16, 0, {}, {{0x6000, 0x11}}, {8, 9, 10, 11}, PageRun(64, 8), kVertical},
    {"outer and inner",
     46,
     8,
     16,
     0,
     {},
     {{0x7FFF, 0x11}, {0x8000, 0x31}},
     {12, 13, 14, 15},
     PageRun(88, 8),
     kVertical},
    {"inner", 46, 8, 16, 0, {}, {{0xFFFF, 0xF1}}, {4, 5, 6, 7}, PageRun(56, 8), kVertical},
    {"battery hides outer", 46, 8, 16, 2, {}, {{0x6000, 0x11}}, {0, 1, 2, 3}, kChr0, kVertical},
    {"odd size", 46, 3, 16, 0, {}, {{0x6000, 0x01}}, {2, 3, 4, 5}, kChr0, kVertical},

    // 51: four layouts of a 128 KB block; pattern RAM even over pattern ROM.
    {"power on", 51, 32, 16, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kVertical},
    {"mode 0", 51, 32, 16, 0, {}, {{0x6000, 0x00}}, {0, 1, 14, 15}, kRamPattern, kVertical},
    {"mode 2", 51, 32, 16, 0, {}, {{0x6000, 0x10}}, {2, 3, 14, 15}, kRamPattern, kVertical},
    {"mode 3", 51, 32, 16, 0, {}, {{0x6000, 0x12}}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"bank", 51, 32, 16, 0, {}, {{0x8000, 0x05}}, {20, 21, 22, 23}, kRamPattern, kVertical},
    {"C000 sets mode bit",
     51,
     32,
     16,
     0,
     {},
     {{0xC000, 0x15}},
     {20, 21, 22, 23},
     kRamPattern,
     kHorizontal},
    {"E000 keeps mode",
     51,
     32,
     16,
     0,
     {},
     {{0x6000, 0x00}, {0xE000, 0x14}},
     {16, 17, 30, 31},
     kRamPattern,
     kVertical},
    {"odd size", 51, 3, 16, 0, {}, {{0x8000, 0x01}}, {4, 5, 0, 1}, kRamPattern, kVertical},

    // 57: layout register at $8800, pattern bits at $8000-$8003.
    {"power on", 57, 8, 16, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"8800 32K", 57, 8, 16, 0, {}, {{0x8800, 0xC5}}, {12, 13, 14, 15}, PageRun(40, 8), kVertical},
    {"8800 16K", 57, 8, 16, 0, {}, {{0x8800, 0x3A}}, {2, 3, 2, 3}, PageRun(80, 8), kHorizontal},
    {"8002 with 8800 bits",
     57,
     8,
     16,
     0,
     {},
     {{0x8800, 0x10}, {0x8002, 0x43}},
     {0, 1, 0, 1},
     PageRun(88, 8),
     kVertical},
    {"8001 without bit 6", 57, 8, 16, 0, {}, {{0x8001, 0x03}}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"8004 8801 not decoded",
     57,
     8,
     16,
     0,
     {},
     {{0x8004, 0x43}, {0x8801, 0xC5}},
     {0, 1, 0, 1},
     kChr0,
     kHorizontal},

    // 58: everything from the address; mirroring from the value.
    {"power on", 58, 8, 16, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"16K", 58, 8, 16, 0, {}, {{0x8046, 2}}, {12, 13, 12, 13}, kChr0, kVertical},
    {"32K", 58, 8, 16, 0, {}, {{0x8006, 0}}, {12, 13, 14, 15}, kChr0, kHorizontal},
    {"pattern", 58, 8, 16, 0, {}, {{0x8038, 0}}, {0, 1, 2, 3}, PageRun(56, 8), kHorizontal},
    {"pattern RAM kept", 58, 8, 0, 0, {}, {{0x8038, 0}}, {0, 1, 2, 3}, kRamPattern, kHorizontal},

    // 60.
    {"power on", 60, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"16K", 60, 8, 16, 0, {}, {{0x80B5, 0}}, {6, 7, 6, 7}, PageRun(40, 8), kVertical},
    {"32K from 16K bank",
     60,
     8,
     16,
     0,
     {},
     {{0x8035, 8}},
     {6, 7, 8, 9},
     PageRun(40, 8),
     kHorizontal},
    {"odd size", 60, 3, 16, 0, {}, {{0x8070, 0}}, {2, 3, 4, 5}, kChr0, kVertical},

    // 61.
    {"power on", 61, 8, 0, 0, {}, {}, kFirstLast, kRamPattern, kHorizontal},
    {"32K wraps", 61, 8, 0, 0, {}, {{0x8005, 0}}, {4, 5, 6, 7}, kRamPattern, kVertical},
    {"32K with 30", 61, 8, 0, 0, {}, {{0x80B3, 0}}, {12, 13, 14, 15}, kRamPattern, kHorizontal},
    {"16K low half", 61, 8, 0, 0, {}, {{0x8013, 0}}, {12, 13, 12, 13}, kRamPattern, kVertical},
    {"16K high half", 61, 8, 0, 0, {}, {{0x8023, 0}}, {14, 15, 14, 15}, kRamPattern, kVertical},

    // 62: by address page.
    {"power on", 62, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"8500", 62, 8, 16, 0, {}, {{0x8500, 7}}, {7, 1, 2, 3}, kChr0, kHorizontal},
    {"8700", 62, 8, 16, 0, {}, {{0x87FF, 9}}, {0, 9, 2, 3}, kChr0, kHorizontal},
    {"8100 pair wraps", 62, 8, 16, 0, {}, {{0x8100, 15}}, {15, 0, 2, 3}, kChr0, kHorizontal},
    {"other pages pattern",
     62,
     8,
     16,
     0,
     {},
     {{0x8000, 0x23}, {0x9000, 0x20}},
     {0, 1, 2, 3},
     PageRun(32, 8),
     kHorizontal},
    {"pattern odd size",
     62,
     8,
     3,
     0,
     {},
     {{0x8200, 20}},
     {0, 1, 2, 3},
     {20, 21, 22, 23, 0, 1, 2, 3},
     kHorizontal},

    // 200, 201.
    {"power on", 200, 8, 16, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"bank 5", 200, 8, 16, 0, {}, {{0x8005, 0}}, {10, 11, 10, 11}, PageRun(40, 8), kVertical},
    {"bank 2", 200, 8, 16, 0, {}, {{0x8002, 0}}, {4, 5, 4, 5}, PageRun(16, 8), kHorizontal},
    {"bank 7 high", 200, 8, 16, 0, {}, {{0xC00F, 0}}, {14, 15, 14, 15}, PageRun(56, 8), kVertical},
    {"power on", 201, 8, 16, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"bank 3", 201, 8, 16, 0, {}, {{0x800B, 0}}, {12, 13, 14, 15}, PageRun(24, 8), kHorizontal},
    {"bit 3 clear",
     201,
     8,
     16,
     0,
     {},
     {{0x800B, 0}, {0x8003, 0}},
     {0, 1, 2, 3},
     kChr0,
     kHorizontal},
    {"bank 1", 201, 8, 16, 0, {}, {{0xFF09, 0}}, {4, 5, 6, 7}, PageRun(8, 8), kHorizontal},

    // 202: also decoded over $4018-$5FFF; the controller strobe at $4016 switches nothing.
    {"power on", 202, 8, 16, 0, {}, {}, {12, 13, 14, 15}, kChr0, kHorizontal},
    {"power on small", 202, 2, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"16K", 202, 8, 16, 0, {}, {{0x8006, 0}}, {6, 7, 6, 7}, PageRun(24, 8), kVertical},
    {"32K wraps", 202, 8, 16, 0, {}, {{0x800F, 0}}, {14, 15, 0, 1}, PageRun(56, 8), kHorizontal},
    {"32K", 202, 8, 16, 0, {}, {{0x800D, 0}}, {12, 13, 14, 15}, PageRun(48, 8), kHorizontal},
    {"controller strobe",
     202,
     8,
     16,
     0,
     {},
     {{0x4016, 1}, {0x4016, 0}},
     {12, 13, 14, 15},
     kChr0,
     kHorizontal},
    {"4018", 202, 8, 16, 0, {}, {{0x4018, 0}}, {8, 9, 8, 9}, PageRun(32, 8), kVertical},
    {"5FFF", 202, 8, 16, 0, {}, {{0x5FFF, 0}}, {14, 15, 0, 1}, PageRun(56, 8), kHorizontal},
    {"sound registers not decoded",
     202,
     8,
     16,
     0,
     {},
     {{0x4015, 0x0F}, {0x4017, 0}},
     {12, 13, 14, 15},
     kChr0,
     kHorizontal},

    // 225.
    {"power on", 225, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"32K", 225, 8, 16, 0, {}, {{0x8085, 0}}, {4, 5, 6, 7}, PageRun(40, 8), kVertical},
    {"16K high", 225, 8, 16, 0, {}, {{0xB0C5, 0}}, {6, 7, 6, 7}, PageRun(40, 8), kHorizontal},
    {"16K low", 225, 8, 16, 0, {}, {{0x9085, 0}}, {4, 5, 4, 5}, PageRun(40, 8), kVertical},
    {"bank 31 wraps", 225, 8, 16, 0, {}, {{0x8F80, 0}}, {12, 13, 14, 15}, kChr0, kVertical},
    {"pattern wraps", 225, 8, 16, 0, {}, {{0x803F, 0}}, {0, 1, 2, 3}, PageRun(120, 8), kVertical},

    // 226: even and odd addresses hold the two registers.
    {"power on", 226, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"32K", 226, 8, 0, 0, {}, {{0x8000, 0x02}}, {4, 5, 6, 7}, kRamPattern, kHorizontal},
    {"16K high", 226, 8, 0, 0, {}, {{0x8000, 0x65}}, {10, 11, 10, 11}, kRamPattern, kVertical},
    {"both registers",
     226,
     128,
     0,
     0,
     {},
     {{0x8000, 0x80}, {0x8001, 0x01}},
     {192, 193, 194, 195},
     kRamPattern,
     kHorizontal},
    {"odd address only",
     226,
     40,
     0,
     0,
     {},
     {{0x8003, 0x01}},
     {48, 49, 50, 51},
     kRamPattern,
     kHorizontal},

    // 227: optional fixed 16 KB at $C000.
    {"power on", 227, 8, 0, 0, {}, {}, {0, 1, 0, 1}, kRamPattern, kHorizontal},
    {"32K", 227, 8, 0, 0, {}, {{0x8089, 0}}, {4, 5, 6, 7}, kRamPattern, kVertical},
    {"32K first of block", 227, 8, 0, 0, {}, {{0x8009, 0}}, {4, 5, 0, 1}, kRamPattern, kVertical},
    {"16K last of block", 227, 8, 0, 0, {}, {{0x8208, 0}}, {4, 5, 14, 15}, kRamPattern, kVertical},
    {"high bank", 227, 64, 0, 0, {}, {{0x8106, 0}}, {66, 67, 64, 65}, kRamPattern, kHorizontal},
    {"block end", 227, 64, 0, 0, {}, {{0x8262, 0}}, {48, 49, 62, 63}, kRamPattern, kHorizontal},

    // 228: chip select from address bits 11-12; pattern from address and value.
    {"power on", 228, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"8060 16K", 228, 8, 16, 0, {}, {{0x8060, 0}}, {2, 3, 2, 3}, kChr0, kVertical},
    {"32K and value", 228, 8, 16, 0, {}, {{0x8080, 3}}, {4, 5, 6, 7}, PageRun(24, 8), kVertical},
    {"chip 1", 228, 128, 16, 0, {}, {{0x8880, 0}}, {68, 69, 70, 71}, kChr0, kVertical},
    {"chip 2 adds nothing", 228, 128, 16, 0, {}, {{0x9080, 0}}, {4, 5, 6, 7}, kChr0, kVertical},
    {"chip 3", 228, 128, 16, 0, {}, {{0x9880, 0}}, {132, 133, 134, 135}, kChr0, kVertical},
    {"pattern wraps", 228, 8, 16, 0, {}, {{0xA00F, 2}}, {0, 1, 2, 3}, PageRun(112, 8), kHorizontal},

    // 229.
    {"power on", 229, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"menu", 229, 8, 16, 0, {}, {{0x8005, 0}, {0x8001, 0}}, {0, 1, 2, 3}, kChr0, kVertical},
    {"game 5", 229, 8, 16, 0, {}, {{0x8025, 0}}, {10, 11, 10, 11}, PageRun(40, 8), kHorizontal},
    {"game 31 wraps",
     229,
     8,
     16,
     0,
     {},
     {{0x80FF, 0}},
     {14, 15, 14, 15},
     PageRun(120, 8),
     kHorizontal},

    // 231.
    {"power on", 231, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"16K", 231, 8, 0, 0, {}, {{0x8007, 0}}, {12, 13, 12, 13}, kRamPattern, kVertical},
    {"32K", 231, 8, 0, 0, {}, {{0x80A6, 0}}, {12, 13, 14, 15}, kRamPattern, kHorizontal},

    // 232: the outer register only at $9000 exactly.
    {"power on", 232, 16, 0, 0, {}, {}, {0, 1, 30, 31}, kRamPattern, kHorizontal},
    {"write applies power-on registers",
     232,
     16,
     0,
     0,
     {},
     {{0x8000, 0}},
     {24, 25, 30, 31},
     kRamPattern,
     kHorizontal},
    {"outer", 232, 16, 0, 0, {}, {{0x9000, 0x08}}, {8, 9, 14, 15}, kRamPattern, kHorizontal},
    {"outer and inner",
     232,
     16,
     0,
     0,
     {},
     {{0x9000, 0x18}, {0xC000, 0x02}},
     {28, 29, 30, 31},
     kRamPattern,
     kHorizontal},
    {"inner at A000",
     232,
     16,
     0,
     0,
     {},
     {{0x9000, 0x00}, {0xA000, 0x01}},
     {2, 3, 6, 7},
     kRamPattern,
     kHorizontal},
    {"9001 stores nothing",
     232,
     16,
     0,
     0,
     {},
     {{0x9001, 0x00}},
     {24, 25, 30, 31},
     kRamPattern,
     kHorizontal},

    // 233: four mirrorings from the value.
    {"power on", 233, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"value 0 three and one",
     233,
     8,
     0,
     0,
     {},
     {{0x8000, 0x00}},
     {0, 1, 2, 3},
     kRamPattern,
     kThreeOne},
    {"32K vertical", 233, 8, 0, 0, {}, {{0x8000, 0x45}}, {8, 9, 10, 11}, kRamPattern, kVertical},
    {"16K horizontal", 233, 8, 0, 0, {}, {{0x8000, 0xA3}}, {6, 7, 6, 7}, kRamPattern, kHorizontal},
    {"one screen", 233, 8, 0, 0, {}, {{0x8000, 0xC0}}, {0, 1, 2, 3}, kRamPattern, kScreenB},

    // 234: the outer register takes one non-zero write per reset.
    {"power on", 234, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"outer", 234, 8, 16, 0, {}, {{0xFF80, 0x01}}, {4, 5, 6, 7}, PageRun(32, 8), kVertical},
    {"outer locked",
     234,
     8,
     16,
     0,
     {},
     {{0xFF80, 0x01}, {0xFF9F, 0x02}},
     {4, 5, 6, 7},
     PageRun(32, 8),
     kVertical},
    {"zero does not lock",
     234,
     8,
     16,
     0,
     {},
     {{0xFF80, 0x00}, {0xFF9F, 0x02}},
     {8, 9, 10, 11},
     PageRun(64, 8),
     kVertical},
    {"inner in mode 40",
     234,
     8,
     16,
     0,
     {},
     {{0xFF80, 0xC3}, {0xFFE8, 0x31}},
     {12, 13, 14, 15},
     PageRun(88, 8),
     kHorizontal},
    {"inner alone", 234, 8, 16, 0, {}, {{0xFFF7, 0x20}}, {0, 1, 2, 3}, PageRun(16, 8), kVertical},
    {"not decoded",
     234,
     8,
     16,
     0,
     {},
     {{0xFF7F, 0x01}, {0xFFA0, 0x01}, {0xFFF8, 0x10}},
     {0, 1, 2, 3},
     kRamPattern,
     kHorizontal},
    {"reset unlocks",
     234,
     8,
     16,
     0,
     {{0xFF80, 0x01}},
     {{0xFF80, 0x02}},
     {8, 9, 10, 11},
     PageRun(64, 8),
     kVertical},

    // 235 with every socket filled (the sizes without empty chips).
    {"power on", 235, 32, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal},
    {"512K chip 3 wraps", 235, 32, 0, 0, {}, {{0x8300, 0}}, {0, 1, 2, 3}, kRamPattern, kVertical},
    {"32K", 235, 32, 0, 0, {}, {{0x8005, 0}}, {20, 21, 22, 23}, kRamPattern, kVertical},
    {"16K low", 235, 32, 0, 0, {}, {{0x8805, 0}}, {20, 21, 20, 21}, kRamPattern, kVertical},
    {"16K high", 235, 32, 0, 0, {}, {{0x9805, 0}}, {22, 23, 22, 23}, kRamPattern, kVertical},
    {"one screen", 235, 32, 0, 0, {}, {{0xA405, 0}}, {20, 21, 22, 23}, kRamPattern, kScreenA},
    {"horizontal", 235, 32, 0, 0, {}, {{0xA005, 0}}, {20, 21, 22, 23}, kRamPattern, kHorizontal},
    {"2M chip 2", 235, 128, 0, 0, {}, {{0x8200, 0}}, {128, 129, 130, 131}, kRamPattern, kVertical},
    {"3M chip 3", 235, 192, 0, 0, {}, {{0x8301, 0}}, {260, 261, 262, 263}, kRamPattern, kVertical},

    // 236: the mode's OR-ed bits stay in the bank register.
    {"power on", 236, 64, 0, 0, {}, {}, {0, 1, 126, 127}, kRamPattern, kHorizontal},
    {"mode 00", 236, 64, 0, 0, {}, {{0xC000, 0}}, {16, 17, 30, 31}, kRamPattern, kVertical},
    {"outer bits", 236, 64, 0, 0, {}, {{0x8003, 0}}, {112, 113, 126, 127}, kRamPattern, kVertical},
    {"mode 10", 236, 64, 0, 0, {}, {{0xC012, 0}}, {110, 111, 110, 111}, kRamPattern, kVertical},
    {"mode 20 old bank",
     236,
     64,
     0,
     0,
     {},
     {{0xC023, 0}},
     {20, 21, 22, 23},
     kRamPattern,
     kHorizontal},
    {"mode 30", 236, 64, 0, 0, {}, {{0xC031, 0}}, {18, 19, 18, 19}, kRamPattern, kHorizontal},
    {"forced bits stay",
     236,
     64,
     0,
     0,
     {},
     {{0xC012, 0}, {0xC001, 0}},
     {114, 115, 126, 127},
     kRamPattern,
     kVertical},

    // 251: register file inside a block set through $6000.
    {"power on", 251, 16, 16, 0, {}, {}, {0, 1, 30, 31}, kRamPattern, kVertical},
    {"first command",
     251,
     16,
     16,
     0,
     {},
     {{0x8000, 0}},
     {0, 0, 31, 31},
     {0, 1, 0, 1, 0, 0, 0, 0},
     kVertical},
    {"program registers",
     251,
     16,
     16,
     0,
     {},
     {{0x8000, 6}, {0x8001, 5}, {0x8000, 7}, {0x8001, 9}},
     {5, 9, 31, 31},
     {0, 1, 0, 1, 0, 0, 0, 0},
     kVertical},
    {"program swap",
     251,
     16,
     16,
     0,
     {},
     {{0x8000, 6}, {0x8001, 5}, {0x8000, 0x47}, {0x8001, 9}},
     {31, 9, 5, 31},
     {0, 1, 0, 1, 0, 0, 0, 0},
     kVertical},
    {"pattern registers",
     251,
     16,
     16,
     0,
     {},
     {{0x8000, 0},
      {0x8001, 0x12},
      {0x8000, 1},
      {0x8001, 4},
      {0x8000, 2},
      {0x8001, 6},
      {0x8000, 3},
      {0x8001, 7},
      {0x8000, 4},
      {0x8001, 8},
      {0x8000, 5},
      {0x8001, 11}},
     {0, 0, 31, 31},
     {2, 3, 4, 5, 6, 7, 8, 11},
     kVertical},
    {"pattern swap",
     251,
     16,
     16,
     0,
     {},
     {{0x8000, 0},
      {0x8001, 0x12},
      {0x8000, 1},
      {0x8001, 4},
      {0x8000, 2},
      {0x8001, 6},
      {0x8000, 3},
      {0x8001, 7},
      {0x8000, 4},
      {0x8001, 8},
      {0x8000, 0x85},
      {0x8001, 11}},
     {0, 0, 31, 31},
     {6, 7, 8, 11, 2, 3, 4, 5},
     kVertical},
    {"block registers",
     251,
     16,
     16,
     0,
     {},
     {{0xA001, 0x80}, {0x6000, 0}, {0x6000, 1}, {0x6002, 1}, {0x6000, 0x30}},
     {1, 1, 15, 15},
     {16, 17, 16, 17, 16, 16, 16, 16},
     kVertical},
    {"frozen block registers",
     251,
     16,
     16,
     0,
     {},
     {{0xA001, 0x80},
      {0x6000, 0},
      {0x6000, 1},
      {0xA001, 0x00},
      {0x6000, 1},
      {0x6000, 0x30},
      {0x8000, 0}},
     {1, 1, 31, 31},
     {0, 1, 0, 1, 0, 0, 0, 0},
     kVertical},
    {"6001 not decoded",
     251,
     16,
     16,
     0,
     {},
     {{0xA001, 0x80}, {0x6001, 7}, {0x6000, 0}, {0x6000, 1}, {0x6000, 1}, {0x6000, 0x30}},
     {1, 1, 15, 15},
     {16, 17, 16, 17, 16, 16, 16, 16},
     kVertical},
    {"sequence restarts",
     251,
     16,
     16,
     0,
     {},
     {{0xA001, 0x80},
      {0x6000, 0xAA},
      {0xA001, 0x80},
      {0x6000, 0},
      {0x6000, 1},
      {0x6000, 1},
      {0x6000, 0x30}},
     {1, 1, 15, 15},
     {16, 17, 16, 17, 16, 16, 16, 16},
     kVertical},

    // 255: board 225 with a second half chosen by address bit 14.
    {"power on", 255, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChr0, kVertical},
    {"first half", 255, 8, 16, 0, {}, {{0x8085, 0}}, {4, 5, 6, 7}, PageRun(40, 8), kVertical},
    {"second half 32K",
     255,
     128,
     128,
     0,
     {},
     {{0xC085, 0}},
     {132, 133, 134, 135},
     PageRun(552, 8),
     kVertical},
    {"second half 16K",
     255,
     128,
     128,
     0,
     {},
     {{0xF0C5, 0}},
     {134, 135, 134, 135},
     PageRun(552, 8),
     kHorizontal},
};

// A row holds its name, the board, the program and pattern sizes, the header flags, the writes
// before a reset and those after it, then the expected program pages, pattern pages and name
// tables. Example, the 32K row of board 225: the address $8085 has 5 in its low six bits, so the
// pattern pages start at 5 * 8 = 40, and bit 7 gives 32 KB bank 1, so the program pages start at 1
// * 4 = 4. The value written is 0 because this board takes its banks from the address.
BOARD_CASES(Multicart, kCases);

// A program window shows board 235's $FF memory rather than a ROM page.
bool ShowsEmptySocket() {
    // Compares where the windows point and not what they hold, since a ROM page could contain $FF
    // bytes as well. All four must match: an empty socket takes the whole 32 KB, and the windows
    // share the same start of DRAM.
    return ROMBANK0 == DRAM && ROMBANK1 == DRAM && ROMBANK2 == DRAM && ROMBANK3 == DRAM;
}

// One image size and one write, with the answer to whether that write lands on a socket without a
// chip.
struct EmptySocket {
    // In 16 KB units: 64 is 1 MB, 128 is 2 MB and 192 is 3 MB. The size decides which sockets are
    // filled.
    uint8_t prg16;
    // Address bits 8 and 9 pick the chip: $8100 is chip 1, $8200 chip 2 and $8300 chip 3. The low
    // five bits pick a 32 KB bank inside it.
    uint16_t addr;
    // True when the windows must show the $FF memory, false when they must show ROM.
    bool empty;
};

// Covers the sizes that leave sockets empty; the rows for board 235 in kCases cover the ROM pages
// themselves. Each row checks the pointers first, then what the CPU reads, then the way back to
// ROM.
TEST(Board235, EmptySocketsReadFF) {
    // With 1 MB just chip 0 is present, with 2 MB chips 0 and 2, with 3 MB chips 0, 2 and 3, so
    // chip 1 is empty in all three. The row for $801F is the upper edge of a filled chip: bank 31
    // covers pages 124 to 127, the last of the 128 pages in 1 MB, and must not count as empty.
    const EmptySocket rows[] = {
        {64, 0x8100, true},   {64, 0x8200, true},  {64, 0x8300, true},
        {64, 0x801F, false},  {128, 0x8100, true}, {128, 0x8300, true},
        {128, 0x8200, false}, {192, 0x8100, true}, {192, 0x8300, false},
    };
    // Rows don't depend on one another, because each loads its own image before it writes.
    for (const EmptySocket &r : rows) {
        // Names the row in a failure message. The int cast is needed because a uint8_t would be
        // streamed as a character.
        SCOPED_TRACE(testing::Message()
                     << "P16 " << int(r.prg16) << ", write $" << std::hex << r.addr);
        // ASSERT leaves the test when loading fails; going on would check the windows of the
        // previous row's image.
        ASSERT_EQ(LoadImage(MakeBoardImage(235, r.prg16, 0)), 0);
        // The selection is carried by the address, so the value is 0 in every row.
        K6502_Write(r.addr, 0);
        EXPECT_EQ(ShowsEmptySocket(), r.empty);
        // Rows that map ROM end here, as their bytes are page contents and not $FF.
        if (!r.empty) continue;
        // The counter is 32 bits wide because a uint16_t could never exceed $FFFF and the loop
        // would not end. The step of $7FF takes 17 samples from $8000 to $FFF0, at least four in
        // each 8 KB window and at shifting offsets, so a window that is only partly filled with
        // $FF is likely to show.
        for (uint32_t a = 0x8000; a <= 0xFFFF; a += 0x7FF) EXPECT_EQ(K6502_Read(a), 0xFF);
        // Leaving the empty socket maps ROM again: chip 0's bank 1 (pages 4-7).
        K6502_Write(0x8001, 0);
        // The parentheses around Pages are required: without them the preprocessor would split the
        // braces at their commas into extra macro arguments.
        EXPECT_EQ(ProgramWindowPages(), (Pages{4, 5, 6, 7}));
    }
}

// The CPU reads the alternating contents through the reset vector's window.
TEST(Board230, ContentsAlternateAtEveryReset) {
    // 16 x 16 KB gives pages 0 to 31. The single game lies in the first 128 KB, pages 0 to 15, and
    // the multicart in the rest, from page 16 on. The same image is loaded three times, each load
    // acting as a reset.
    std::vector<uint8_t> image = MakeBoardImage(230, 16, 0);
    // The switch survives a load, which is what makes the contents alternate. Without this line
    // the first result would depend on how many times board 230 had been loaded earlier in the
    // same process.
    Map230_RomSw = 0;  // as at program start
    ASSERT_EQ(LoadImage(image), 0);
    // The single game starts with its first 16 KB at $8000 and its last at $C000, pages 14 and 15,
    // not the last pages of the whole image.
    EXPECT_EQ(ProgramWindowPages(), (Pages{0, 1, 14, 15}));
    K6502_Write(0x8000, 0x45);  // the single game: 16 KB bank 5 at $8000, no mirroring change
    // Bank 5 is pages 10 and 11. The $C000 half stays on 14 and 15, because the single game
    // switches $8000 alone.
    EXPECT_EQ(ProgramWindowPages(), (Pages{10, 11, 14, 15}));
    // Bit 6 is set in $45 but has no effect here; in the multicart the same bit selects vertical
    // mirroring, as the write of $44 below shows.
    EXPECT_EQ(NameTables(), kHorizontal);

    // Map230_RomSw is deliberately left alone now, so this load flips to the other contents.
    ASSERT_EQ(LoadImage(image), 0);
    // The same first and last layout, moved up by the 16 pages of the single game.
    EXPECT_EQ(ProgramWindowPages(), (Pages{16, 17, 30, 31}));
    K6502_Write(0x8000, 0x22);  // the multicart: 16 KB, mirrored
    // $22 has bit 5 set, which selects 16 KB mode, and bank 2 in its low bits. The multicart
    // starts at 16 KB bank 8, so this is bank 10, pages 20 and 21, seen in both halves.
    EXPECT_EQ(ProgramWindowPages(), (Pages{20, 21, 20, 21}));
    // Bit 6 of $22 is clear, which gives horizontal mirroring.
    EXPECT_EQ(NameTables(), kHorizontal);
    // The write goes to the top address to show that the register answers there as it does at
    // $8000.
    K6502_Write(0xFFFF, 0x44);  // 32 KB from bank 4 of the multicart part
    // Bit 5 of $44 is clear, so 32 KB are mapped: bank 4 plus the 8 banks of the single game is
    // 12, and 12 * 2 = 24 is the first page.
    EXPECT_EQ(ProgramWindowPages(), (Pages{24, 25, 26, 27}));
    // Bit 6 of $44 is set, so the mirroring turns vertical.
    EXPECT_EQ(NameTables(), kVertical);

    // The third load must return to the single game in its power-on layout, with nothing left of
    // the 32 KB layout chosen before.
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(ProgramWindowPages(), (Pages{0, 1, 14, 15}));
}

// The board has four small cells, picked by the low two address bits and repeated from $5800 up to
// $5FFF. The steps build on each other: cell 1 keeps its 9 while other addresses are written, and
// the reset at the end has to clear it.
TEST(Board255, RamCellsKeepFourBits) {
    ASSERT_EQ(LoadImage(MakeBoardImage(255, 8, 16)), 0);
    // The cells must read 0 straight after loading, so a value from an earlier test can't pass for
    // one written here.
    for (uint16_t a = 0x5800; a < 0x5804; ++a) EXPECT_EQ(K6502_Read(a), 0) << std::hex << a;
    K6502_Write(0x5801, 9);
    // 9 fits in four bits, so it comes back unchanged.
    EXPECT_EQ(K6502_Read(0x5801), 9);
    K6502_Write(0x5801, 0x19);
    // $19 has bit 4 set as well; what is kept is $19 & $0F = 9.
    EXPECT_EQ(K6502_Read(0x5801), 9);
    K6502_Write(0x5FFE, 0xA7);  // cell 2, seen again through its every mirror
    // $5FFE & 3 = 2 picks the cell and $A7 & $0F = 7 is what it keeps, so the value written at the
    // top of the range is read at the bottom.
    EXPECT_EQ(K6502_Read(0x5802), 7);
    // $5C06 & 3 is 2 again: a mirror in the middle of the range.
    EXPECT_EQ(K6502_Read(0x5C06), 7);
    // Cell 1 still has its 9, so the write through the mirror touched no neighbour.
    EXPECT_EQ(K6502_Read(0x5801), 9);
    // Below $5800 the default: the address's high byte, and writes there store nothing.
    K6502_Write(0x57FF, 0x0C);
    EXPECT_EQ(K6502_Read(0x57FF), 0x57);
    // $57FF & 3 is 3, so if the range were decoded one byte too low, the $0C written there would
    // appear in cell 3. It must still be 0.
    EXPECT_EQ(K6502_Read(0x5803), 0);
    // The cells are cleared by the next reset.
    ASSERT_EQ(LoadImage(MakeBoardImage(255, 8, 16)), 0);
    // This cell held 9 just before the load, so a 0 here comes from the reset and not from a cell
    // that was never written.
    EXPECT_EQ(K6502_Read(0x5801), 0);
}

// One case for the window at $6000-$7FFF, which shows a program page or the cartridge RAM
// depending on the header.
struct Board51Sram {
    // Passed into the image header. 0 leaves the window to the board's program page; 2 is the
    // battery flag, which puts the cartridge RAM there.
    uint8_t flags6;
    // Applied in order after loading. They go to the board's registers, except that with the
    // battery flag a write to $6000 is stored in the RAM.
    std::vector<Poke> writes;
    int byte_at_6000;  // the program page's number, or the cartridge RAM's byte
};

// Checks the one window that kCases does not: its rows compare the pages from $8000 up, while
// board 51 also moves a page in at $6000.
TEST(Board51, SramWindowFollowsTheLayout) {
    // A program page number is a base OR-ed with four times the bank. The power-on layout uses
    // base $23, and a $6000 write with bit 1 clear changes it to $2F. Bank 5 contributes 5 * 4 =
    // $14, so the third row expects $23 | $14 = $37 and the fourth $2F | $14 = $3F. The image
    // needs its 32 x 16 KB, 64 pages, for these numbers to exist.
    const Board51Sram rows[] = {
        {0, {}, 0x23},
        {0, {{0x6000, 0x00}}, 0x2F},
        {0, {{0x8000, 0x05}}, 0x37},
        {0, {{0x8000, 0x05}, {0x6000, 0x10}}, 0x3F},
        // With the battery flag $6000-$7FFF is the cartridge RAM, which holds what was stored.
        {2, {{0x6000, 0x5A}}, 0x5A},
    };
    for (const Board51Sram &r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "flags6 " << int(r.flags6) << ", writes:" << Writes(r.writes));
        // Loading for each row puts the layout and the bank back to power on, which the expected
        // numbers start from.
        ASSERT_EQ(LoadImage(MakeBoardImage(51, 32, 0, r.flags6)), 0);
        // The order matters in the row with two writes: the bank is set first and must survive the
        // change of layout that follows.
        for (const Poke &w : r.writes) K6502_Write(w.addr, w.value);
        // A program page can be recognised by this byte because the test image stores the page's
        // number in it.
        EXPECT_EQ(K6502_Read(0x6000), r.byte_at_6000);
        // $7000 is $1000 bytes into the window, which tells a full 8 KB mapping from one that
        // covers just its start. For the RAM the comparison is with SRAM itself, since no row
        // writes that byte and its content is not fixed here.
        EXPECT_EQ(K6502_Read(0x7000), r.flags6 ? SRAM[0x1000] : r.byte_at_6000);
    }
}

// A program switching banks by the addresses it stores to, and what it saw.
TEST(Board225, ProgramSwitchesByAddress) {
    Headless_Reset();
    // The remaining checks read what the program left behind, so they make sense only if it ran;
    // ASSERT stops the test otherwise.
    ASSERT_TRUE(RunImage(FixturePath("multicart_latch.nes"), 3));
    // The program records its findings in RAM $10 to $14. These values belong to the fixture, so a
    // change to that program has to be matched here.
    EXPECT_EQ(RAM[0x10], 0xB1);
    EXPECT_EQ(RAM[0x11], 0xB3);
    EXPECT_EQ(RAM[0x12], 0xB3);
    EXPECT_EQ(RAM[0x13], 0xA2);
    EXPECT_EQ(RAM[0x14], 0x01);
    // Pattern bank 1 (every pixel colour 3) fills the screen.
    int white = 0;
    // The mask keeps the six bits of the NES colour number, and $30 is white. Each comparison adds
    // 0 or 1, so the sum is the number of white pixels.
    for (int i = 0; i < 256 * 240; ++i) white += (Headless.frame[i] & 0x3F) == 0x30;
    // One check of the total, 61440 pixels, reports a wrong picture once instead of failing for
    // each pixel.
    EXPECT_EQ(white, 256 * 240);
}

// What a save state of each board would hold: every global of the board, by its name, also
// those (41, 230) that the init leaves at their previous value.
struct StateList {
    // The board number put into the test image, which selects the code whose registrations are
    // checked.
    int board;
    // The names in the order the board registers them, because comparing vectors also compares
    // order. An empty list means that the board must register nothing.
    std::vector<std::string> names;
};

// A global missing from this list would not return with a saved state, and the board would go on
// with a stale bank or mode. Whoever adds a global to one of these boards has to extend its row as
// well.
TEST(MulticartState, EveryBoardGlobalIsRegistered) {
    // Boards 15 and 202 have empty rows, so an unexpected entry fails there too. Board 235 lists
    // DRAM because that memory is what its windows show for an empty socket.
    const StateList rows[] = {
        {15, {}},
        {41, {"Map41_Regs"}},
        {46, {"Map46_Regs"}},
        {51, {"Map51_Mode", "Map51_Bank"}},
        {57, {"Map57_Reg"}},
        {202, {}},
        {226, {"Map226_Reg"}},
        {230, {"Map230_RomSw"}},
        {232, {"Map232_Regs"}},
        {234, {"Map234_Reg"}},
        {235, {"DRAM"}},
        {236, {"Map236_Bank", "Map236_Mode"}},
        {251, {"Map251_Reg", "Map251_Breg"}},
        {255, {"Map255_Reg"}},
    };
    for (const StateList &r : rows) {
        SCOPED_TRACE(testing::Message() << "board " << r.board);
        // Loading comes first because the entries depend on the current board. As the rows run one
        // after another, this also shows that the entries of the previous board are gone.
        ASSERT_EQ(LoadImage(MakeBoardImage(r.board, 8, 16)), 0);
        // Collected into a list of its own so that a failure prints both lists whole.
        std::vector<std::string> names;
        for (int i = 0; i < Snapshot_BoardCount(); ++i)
            names.push_back(Snapshot_BoardEntry(i).name);
        // Exact equality: a missing, additional, repeated or reordered name fails.
        EXPECT_EQ(names, r.names);
    }
}

}  // namespace
