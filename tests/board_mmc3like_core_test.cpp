// Boards built on board 4's register core (44, 45, 47, 49, 74, 114, 115, 116, 118, 119, 248):
// windows, pattern slots and name tables after each board's writes.
#include <gtest/gtest.h>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/45.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The eight 1 KB pattern slots when bit 7 of the $8000 bank select is set and the bank registers
// still hold their power-on pages. The halves trade places: targets 0 and 1, the 2 KB registers,
// show in slots 4-7, and the 1 KB targets 2-5 show in slots 0-3. So a row that writes $85 and then
// a page changes slot 3, where target 5 sits while inverted, and not slot 7.
const Pages kInverted = {4, 5, 6, 7, 0, 1, 2, 3};
// Bit 0 of header flags 6, vertical mirroring. It gives a row a start value that differs from the
// horizontal default, so the effect of an $A000 write can be told from no effect: after $A000 = 1
// board 47 must still be vertical, while board 74 must have gone to horizontal.
constexpr uint8_t kHeaderVertical = 0x01;
// Bit 1 of header flags 6, battery-backed RAM at $6000-$7FFF. With it set, writes in that range
// must not reach a board's own register, so those rows expect the pages they would have without
// the write. Registers below $6000 stay reachable: on board 248 $6000 = 3 is hidden, but $5FFF = 1
// still maps pages 2 and 3.
constexpr uint8_t kBattery = 0x02;
// Four-screen images show the header mirroring here; a write must not change it.
constexpr uint8_t kFourScreen = 0x08;

// Images: 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127), horizontal, unless a
// row says otherwise. Built on first use: the shared page lists live in another file.
const std::vector<BoardCase> &CoreRows() {
    // Writes run in list order, and the expected pages describe the state after the last one.
    // Program pages are 8 KB and pattern pages 1 KB, while .prg16 and .chr8 size the image in 16
    // KB and 8 KB units; .chr8 = 0 means pattern RAM. Traced for "block 1 with registers": $A001 =
    // 1 moves the bases to program page 16 and pattern page 128, register 6 = 3 gives 16 + 3 = 19
    // in the first window, and target 2 = 9 gives 128 + 9 = 137 in slot 4. Designated fields must
    // keep the order in which BoardCase declares them.
    static const std::vector<BoardCase> rows = {
    // --- 44: outer 128 KB blocks through $A001 ---
    {.name = "power on", .board = 44, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "A001 7 is block 6 on 1 MB", .board = 44, .prg16 = 64, .chr8 = 128,
     .writes = {{0xA001, 7}}, .prg = {96, 97, 110, 111}, .chr = PageRun(768, 8),
     .nametables = kHorizontal},
    {.name = "block 1 with registers", .board = 44, .prg16 = 16, .chr8 = 32,
     .writes = {{0xA001, 1}, {0x8000, 6}, {0x8001, 3}, {0x8000, 2}, {0x8001, 9}},
     .prg = {19, 17, 30, 31}, .chr = {128, 129, 130, 131, 137, 133, 134, 135},
     .nametables = kHorizontal},
    {.name = "block beyond image wraps per page", .board = 44, .writes = {{0xA001, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mode bit 6 inside block", .board = 44, .prg16 = 16,
     .writes = {{0xA001, 1}, {0x8000, 0x46}, {0x8001, 2}}, .prg = {30, 17, 18, 31},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "2 KB register drops bit 0 and inversion", .board = 44,
     .writes = {{0x8000, 0x80}, {0x8001, 0x13}}, .prg = kFirstLast,
     .chr = {4, 5, 6, 7, 0x12, 0x13, 2, 3}, .nametables = kHorizontal},
    {.name = "pattern RAM ignores pattern writes", .board = 44, .chr8 = 0,
     .writes = {{0x8000, 2}, {0x8001, 9}, {0xA001, 1}, {0x8000, 0x80}}, .prg = kFirstLast,
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "mirroring and four screen", .board = 44, .flags6 = kFourScreen,
     .writes = {{0xA000, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring vertical at alias", .board = 44, .writes = {{0xBFFE, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},

    // --- 47: block from $6000 exactly, no mirroring register ---
    {.name = "6000 picks block 1", .board = 47, .prg16 = 16, .chr8 = 32,
     .writes = {{0x6000, 3}}, .prg = {16, 17, 30, 31}, .chr = PageRun(128, 8),
     .nametables = kHorizontal},
    {.name = "6001 and A001 do nothing", .board = 47, .prg16 = 16,
     .writes = {{0x6001, 1}, {0x7000, 1}, {0xA001, 1}}, .prg = kFirstLast, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "A000 leaves header mirroring", .board = 47, .flags6 = kHeaderVertical,
     .writes = {{0xA000, 1}}, .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "battery image hides 6000", .board = 47, .prg16 = 16, .flags6 = kBattery,
     .writes = {{0x6000, 1}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "core registers", .board = 47, .writes = {{0x8000, 0xC7}, {0x8001, 9}},
     .prg = {14, 9, 0, 15}, .chr = kInverted, .nametables = kHorizontal},

    // --- 45: four outer registers through $6000 ---
    {.name = "power on", .board = 45, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "outer bases with full mask", .board = 45, .prg16 = 32,
     .writes = {{0x6000, 0x10}, {0x6000, 0x20}, {0x6000, 0x0F}, {0x6000, 0x00}},
     .prg = {32, 33, 62, 63}, .chr = PageRun(16, 8), .nametables = kHorizontal},
    {.name = "fifth write is register 0 again", .board = 45,
     .writes = {{0x6000, 0x08}, {0x6000, 0}, {0x6000, 0x0F}, {0x6000, 0}, {0x6000, 0x18}},
     .prg = kFirstLast, .chr = PageRun(24, 8), .nametables = kHorizontal},
    {.name = "four writes only", .board = 45,
     .writes = {{0x6000, 0x08}, {0x6000, 0}, {0x6000, 0x0F}, {0x6000, 0}}, .prg = kFirstLast,
     .chr = PageRun(8, 8), .nametables = kHorizontal},
    {.name = "program mask 3F shows the base", .board = 45,
     .writes = {{0x6000, 0}, {0x6000, 5}, {0x6000, 0}, {0x6000, 0x3F}}, .prg = {5, 5, 5, 5},
     .chr = {0, 0, 0, 0, 0, 0, 0, 0}, .nametables = kHorizontal},
    {.name = "register 2 bit 4 adds 256", .board = 45, .chr8 = 64,
     .writes = {{0x6000, 0}, {0x6000, 0}, {0x6000, 0x1F}, {0x6000, 0}}, .prg = kFirstLast,
     .chr = PageRun(256, 8), .nametables = kHorizontal},
    {.name = "mask 0 before outer set keeps base only", .board = 45,
     .writes = {{0x8000, 0}, {0x8001, 0x13}}, .prg = kFirstLast,
     .chr = {0, 0, 0, 0, 0, 0, 0, 0}, .nametables = kHorizontal},
    {.name = "2 KB register under full mask", .board = 45,
     .writes = {{0x6000, 0}, {0x6000, 0}, {0x6000, 0x0F}, {0x8000, 0}, {0x8001, 0x13}},
     .prg = kFirstLast, .chr = {0x12, 0x13, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "inversion toggled twice", .board = 45,
     .writes = {{0x6000, 0}, {0x6000, 0}, {0x6000, 0x0F}, {0x8000, 0x80}, {0x8000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "inversion once", .board = 45,
     .writes = {{0x6000, 0}, {0x6000, 0}, {0x6000, 0x0F}, {0x8000, 0x80}}, .prg = kFirstLast,
     .chr = kInverted, .nametables = kHorizontal},
    {.name = "inversion under mask 0 shows the base", .board = 45, .writes = {{0x8000, 0x80}},
     .prg = kFirstLast, .chr = {0, 0, 0, 0, 0, 0, 0, 0}, .nametables = kHorizontal},
    {.name = "mode bit swaps windows", .board = 45, .writes = {{0x8000, 0x46}, {0x8001, 5}},
     .prg = {14, 1, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register moves with mode bit", .board = 45,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 0x40}, {0x8000, 0x00}}, .prg = {3, 1, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "program register keeps 6 bits", .board = 45, .writes = {{0x8000, 7}, {0x8001, 0xFF}},
     .prg = {0, 15, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring ignores four screen", .board = 45, .flags6 = kFourScreen,
     .writes = {{0xA000, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "6001 is not an outer register", .board = 45, .writes = {{0x6001, 5}, {0xA001, 5}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM keeps its slots", .board = 45, .chr8 = 0,
     .writes = {{0x6000, 3}, {0x8000, 0x80}, {0x8001, 0x13}}, .prg = kFirstLast,
     .chr = kRamPattern, .nametables = kHorizontal},

    // --- 49: outer register in $6000-$7FFF behind $A001 bit 7 ---
    {.name = "power on 32 KB", .board = 49, .prg = {0, 1, 2, 3}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "outer disabled ignores 6000", .board = 49, .writes = {{0x6000, 0x11}},
     .prg = {0, 1, 2, 3}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "32 KB bank", .board = 49, .writes = {{0xA001, 0x80}, {0x7FFF, 0x10}},
     .prg = {4, 5, 6, 7}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "32 KB mode ignores program registers", .board = 49,
     .writes = {{0x8000, 6}, {0x8001, 3}}, .prg = {0, 1, 2, 3}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "switchable mode in block 0", .board = 49,
     .writes = {{0xA001, 0x80}, {0x6000, 1}, {0x8000, 6}, {0x8001, 0x13}},
     .prg = {3, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "switchable mode outer block and pattern block", .board = 49, .prg16 = 32,
     .chr8 = 32, .writes = {{0xA001, 0x80}, {0x6000, 0x41}}, .prg = {16, 17, 30, 31},
     .chr = PageRun(128, 8), .nametables = kHorizontal},
    {.name = "select bit 6 change remaps", .board = 49,
     .writes = {{0xA001, 0x80}, {0x6000, 1}, {0x8000, 0x40}}, .prg = {14, 1, 0, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "select bit 7 change remaps", .board = 49, .writes = {{0x8000, 0x80}},
     .prg = {0, 1, 2, 3}, .chr = kInverted, .nametables = kHorizontal},
    {.name = "pattern register rewritten in block", .board = 49, .chr8 = 32,
     .writes = {{0xA001, 0x80}, {0x6000, 0x40}, {0x8000, 2}, {0x8001, 0xF0}},
     .prg = {0, 1, 2, 3}, .chr = {128, 129, 130, 131, 240, 133, 134, 135},
     .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 49, .chr8 = 0,
     .writes = {{0x8000, 2}, {0x8001, 9}, {0x8000, 0x80}}, .prg = {0, 1, 2, 3},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "mirroring", .board = 49, .writes = {{0xA000, 0}}, .prg = {0, 1, 2, 3},
     .chr = kChr0, .nametables = kVertical},
    {.name = "battery image hides outer", .board = 49, .flags6 = kBattery,
     .writes = {{0xA001, 0x80}, {0x6000, 0x10}}, .prg = {0, 1, 2, 3}, .chr = kChr0,
     .nametables = kHorizontal},

    // --- 74: board 4 with its own state ---
    {.name = "power on", .board = 74, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "registers as board 4", .board = 74,
     .writes = {{0x8000, 0xC6}, {0x8001, 3}, {0x8000, 0xC0}, {0x8001, 0x21}},
     .prg = {14, 1, 3, 15}, .chr = {4, 5, 6, 7, 0x20, 0x21, 2, 3}, .nametables = kHorizontal},
    {.name = "pattern RAM in order", .board = 74, .chr8 = 0,
     .writes = {{0x8000, 0x80}, {0x8001, 4}}, .prg = kFirstLast, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "mirroring", .board = 74, .flags6 = kHeaderVertical, .writes = {{0xA000, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},

    // --- 114: a 0 written to $6000 resets the banking ---
    {.name = "6000 0 returns to power on", .board = 114,
     .writes = {{0x8000, 0xC6}, {0x8001, 3}, {0x8000, 0xC2}, {0x8001, 9}, {0x6000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "other 6000 values and 6001 do nothing", .board = 114,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x6000, 1}, {0x6001, 0}}, .prg = {3, 1, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "battery image ignores the reset", .board = 114, .flags6 = kBattery,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x6000, 0}}, .prg = {3, 1, 14, 15}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "reset keeps mirroring", .board = 114, .writes = {{0xA000, 0}, {0x6000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},

    // --- 115 and 116 ---
    {.name = "32 KB switch 83", .board = 115, .writes = {{0x6000, 0x83}}, .prg = {6, 7, 8, 9},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "switch off restores last registers", .board = 115,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x6000, 0x83}, {0x8000, 7}, {0x8001, 4},
                {0x6000, 0x03}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "32 KB switch unit wraps", .board = 115, .writes = {{0x6000, 0x8F}},
     .prg = {14, 15, 0, 1}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "6001 upper 256 pages", .board = 115, .chr8 = 64,
     .writes = {{0x6001, 3}, {0x8000, 2}, {0x8001, 9}}, .prg = kFirstLast,
     .chr = {256, 257, 258, 259, 265, 261, 262, 263}, .nametables = kHorizontal},
    {.name = "inversion and 2 KB", .board = 115, .writes = {{0x8000, 0x81}, {0x8001, 0x33}},
     .prg = kFirstLast, .chr = {4, 5, 6, 7, 0, 1, 0x32, 0x33}, .nametables = kHorizontal},
    {.name = "mode bit", .board = 115, .writes = {{0x8000, 0x46}, {0x8001, 5}},
     .prg = {14, 1, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "battery image hides switches", .board = 115, .flags6 = kBattery,
     .writes = {{0x6000, 0x83}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 115, .chr8 = 0,
     .writes = {{0x6001, 1}, {0x8000, 0x82}, {0x8001, 9}}, .prg = kFirstLast, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "no 6000 switch", .board = 116, .writes = {{0x6000, 0x83}, {0x6001, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "core registers", .board = 116,
     .writes = {{0x8000, 0xC7}, {0x8001, 9}, {0x8000, 0xC5}, {0x8001, 0x7F}},
     .prg = {14, 9, 0, 15}, .chr = {4, 5, 6, 0x7F, 0, 1, 2, 3}, .nametables = kHorizontal},
    {.name = "mirroring four screen", .board = 116, .flags6 = kFourScreen,
     .writes = {{0xA000, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},

    // --- 118: one-screen mirroring from bit 7 of pattern writes ---
    {.name = "80 to target 3 is first page", .board = 118, .chr8 = 32,
     .writes = {{0x8000, 3}, {0x8001, 0x80}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 4, 128, 6, 7}, .nametables = kScreenA},
    {.name = "bit 7 clear is second page", .board = 118,
     .writes = {{0x8000, 0}, {0x8001, 0x13}}, .prg = kFirstLast,
     .chr = {0x12, 0x13, 2, 3, 4, 5, 6, 7}, .nametables = kScreenB},
    {.name = "program write keeps mirroring", .board = 118,
     .writes = {{0x8000, 6}, {0x8001, 0x85}}, .prg = {5, 1, 14, 15}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "A000 ignored", .board = 118, .writes = {{0xA000, 0}, {0xA001, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "four screen image too", .board = 118, .flags6 = kFourScreen,
     .writes = {{0x8000, 5}, {0x8001, 0x80}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 4, 5, 6, 0}, .nametables = kScreenA},
    {.name = "pattern RAM still mirrors", .board = 118, .chr8 = 0,
     .writes = {{0x8000, 2}, {0x8001, 0x80}}, .prg = kFirstLast, .chr = kRamPattern,
     .nametables = kScreenA},
    {.name = "inversion", .board = 118, .writes = {{0x8000, 0x80}}, .prg = kFirstLast,
     .chr = kInverted, .nametables = kHorizontal},

    // --- 119: bit 6 of a pattern value picks pattern RAM ---
    {.name = "1 KB value 43 is RAM page 3", .board = 119,
     .writes = {{0x8000, 2}, {0x8001, 0x43}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, Ram(3), 5, 6, 7}, .nametables = kHorizontal},
    {.name = "2 KB value 46 is RAM pages 6 and 7", .board = 119,
     .writes = {{0x8000, 0}, {0x8001, 0x46}}, .prg = kFirstLast,
     .chr = {Ram(6), Ram(7), 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "3E is ROM pages 3E and 3F", .board = 119,
     .writes = {{0x8000, 1}, {0x8001, 0x3E}}, .prg = kFirstLast,
     .chr = {0, 1, 0x3E, 0x3F, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "RAM page is v AND 7 and inversion", .board = 119,
     .writes = {{0x8000, 0x85}, {0x8001, 0xFD}}, .prg = kFirstLast,
     .chr = {4, 5, 6, Ram(5), 0, 1, 2, 3}, .nametables = kHorizontal},
    {.name = "ROM page wraps", .board = 119, .chr8 = 1, .writes = {{0x8000, 2}, {0x8001, 0x3B}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 3, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern RAM image ignores pattern writes", .board = 119, .chr8 = 0,
     .writes = {{0x8000, 2}, {0x8001, 0x43}, {0x8000, 0x80}}, .prg = kFirstLast,
     .chr = kRamPattern, .nametables = kHorizontal},

    // --- 248: program override from $4xxx-$7FFF ---
    {.name = "6000 3 maps pages 6 and 7", .board = 248, .writes = {{0x6000, 3}},
     .prg = {6, 7, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "bank select restores registers", .board = 248,
     .writes = {{0x6000, 3}, {0x8000, 0}}, .prg = kFirstLast, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "strobe 1 then 0", .board = 248, .writes = {{0x4016, 1}, {0x4016, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "strobe 1 is no override", .board = 248, .writes = {{0x4016, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4018 1", .board = 248, .writes = {{0x4018, 1}}, .prg = {2, 3, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "5000 and 7FFF", .board = 248, .writes = {{0x5000, 4}, {0x7FFF, 0x05}},
     .prg = {10, 11, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "override ignores mode bit", .board = 248,
     .writes = {{0x8000, 0xC0}, {0x4020, 0x09}}, .prg = {2, 3, 14, 15}, .chr = kInverted,
     .nametables = kHorizontal},
    {.name = "battery image still has 4xxx", .board = 248, .flags6 = kBattery,
     .writes = {{0x6000, 3}, {0x5FFF, 1}}, .prg = {2, 3, 14, 15}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "core registers and counter writes", .board = 248,
     .writes = {{0x8000, 0x06}, {0x8001, 5}, {0x8000, 0x03}, {0x8001, 0x21}, {0xC000, 1},
                {0xE001, 1}},
     .prg = {5, 1, 14, 15}, .chr = {0, 1, 2, 3, 4, 0x21, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 248, .chr8 = 0, .writes = {{0x8000, 2}, {0x8001, 9}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // --- Odd image sizes: 48 KB program (pages 0-5), 24 KB pattern ROM (pages 0-23) ---
    {.name = "odd size block pages each wrap", .board = 44, .prg16 = 3, .chr8 = 3,
     .writes = {{0xA001, 1}}, .prg = {4, 5, 0, 1}, .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "odd size outer base", .board = 45, .prg16 = 3, .chr8 = 3,
     .writes = {{0x6000, 0x10}, {0x6000, 0x20}, {0x6000, 0x0F}, {0x6000, 0x00}},
     .prg = {2, 3, 0, 1}, .chr = {16, 17, 18, 19, 20, 21, 22, 23}, .nametables = kHorizontal},
    {.name = "odd size power on", .board = 45, .prg16 = 3, .chr8 = 3, .prg = {0, 1, 4, 5},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "odd size fixed pages of a block", .board = 49, .prg16 = 3, .chr8 = 3,
     .writes = {{0xA001, 0x80}, {0x6000, 0x01}}, .prg = {0, 1, 4, 5}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "odd size 32 KB switch", .board = 115, .prg16 = 3, .chr8 = 3,
     .writes = {{0x6000, 0x81}, {0x6001, 1}}, .prg = {2, 3, 4, 5},
     .chr = {16, 17, 18, 19, 20, 21, 22, 23}, .nametables = kHorizontal},
    {.name = "odd size ROM and RAM mix", .board = 119, .prg16 = 3, .chr8 = 3,
     .writes = {{0x8000, 0}, {0x8001, 0x1E}, {0x8000, 5}, {0x8001, 0x47}}, .prg = {0, 1, 4, 5},
     .chr = {6, 7, 2, 3, 4, 5, 6, Ram(7)}, .nametables = kHorizontal},
    {.name = "odd size override", .board = 248, .prg16 = 3, .chr8 = 3, .writes = {{0x6000, 2}},
     .prg = {4, 5, 4, 5}, .chr = kChr0, .nametables = kHorizontal},
    };
    // The odd-size rows pin down that a page past the end wraps by the real page count, which a
    // power-of-two mask would get wrong. With 6 program pages, board 44's block 1 asks for 16, 17,
    // 30 and 31, and modulo 6 these are 4, 5, 0 and 1; with 24 pattern pages, 128 becomes 8. On
    // board 45 the base 32 joins the power-on pages 0, 1, 4 and 5, so 32, 33, 36 and 37 become 2,
    // 3, 0 and 1. The wrap is taken page by page, so neighbouring windows need not stay
    // neighbours.
    return rows;
}

// Hands the table to the shared board harness, so a new row in CoreRows needs no registration of
// its own. Names such as "power on", "core registers" and "pattern RAM" occur for several boards;
// a row is identified by its name together with its board number.
BOARD_CASES(MapperFourCore, CoreRows());

// Writes $5A to PPU address $0010 through the picture unit's ports.
void WritePattern() {
    // $2006 takes the high byte of the address first. Both writes go through one first/second
    // toggle, so the pair needs the toggle at its first position; the tests call this after
    // loading an image, with no other write to that port in between.
    K6502_Write(0x2006, 0x00);
    // The low byte completes address $0010. A tile takes 16 bytes, so this is tile 1, row 0, in
    // the lower of its two bit planes, and it lies in pattern slot 0.
    K6502_Write(0x2006, 0x10);
    // The data port stores at the address just set and then steps the address on, so a second call
    // has to set the address again, as this helper does.
    K6502_Write(0x2007, 0x5A);
}

// Board 74 lets the game write its pattern memory on an image with pattern ROM; board 4,
// with the same registers, does not.
TEST(Board74, PatternMemoryWritable) {
    // The image has 8 x 16 KB of program and 16 x 8 KB of pattern ROM, the same sizes as the
    // table's default. Pattern ROM has to be present: with .chr8 = 0 the pattern memory would be
    // RAM, and a successful write would say nothing about this board. The assertion ends the test
    // if loading fails, since the later checks would then read what an earlier image left behind.
    ASSERT_EQ(LoadImage(MakeBoardImage(74, 8, 16)), 0);
    // The load itself must have set the flag; no register of the board has been written yet.
    EXPECT_EQ(byVramWriteEnable, 1);
    WritePattern();
    // No bank has been switched, so slot 0 still shows pattern page 0 and PPU address $0010 is
    // byte $10 of VROM. Reading the array directly shows that the write changed the pattern memory
    // itself and not a separate RAM.
    EXPECT_EQ(VROM[0x10], 0x5A);
    // Loading board 4 second, in the same test, also checks that the write permission does not
    // carry over from board 74.
    ASSERT_EQ(LoadImage(MakeBoardImage(4, 8, 16)), 0);
    // If the flag were still 1 from the previous load, the write below would go through.
    EXPECT_EQ(byVramWriteEnable, 0);
    WritePattern();
    // The generated image holds 0 at this byte. The check therefore covers two things: the second
    // load replaced the $5A written on board 74, and the write just made was dropped.
    EXPECT_EQ(VROM[0x10], 0x00);
}

// Board 119's pattern RAM sits beside pattern ROM: the game fills it through the picture unit,
// so a write into a slot on RAM must land there (and be decoded) on an image with pattern ROM.
TEST(Board119, PatternRamWritableBesidePatternRom) {
    // The 16 x 8 KB of pattern ROM matter here, because on an image with pattern RAM alone this
    // board ignores pattern bank writes, as its last row in the main table shows.
    ASSERT_EQ(LoadImage(MakeBoardImage(119, 8, 16)), 0);
    // $82 is bit 7, which swaps the halves, plus target 2. Without the swap target 2 would show in
    // slot 4, at PPU address $1000, and the write to $0010 would go to a ROM page instead.
    K6502_Write(0x8000, 0x82);  // target 2 shows in slot 0 while the halves are swapped
    // Bit 6 of the value picks RAM over ROM, and the low three bits give the page: $43 AND 7 = 3.
    K6502_Write(0x8001, 0x43);  // slot 0 on pattern RAM page 3
    // A guard for the rest of the test: if slot 0 were not on RAM page 3, the write would go
    // elsewhere and the checks below would fail for a misleading reason.
    ASSERT_EQ(PatternSlots()[0], Ram(3));
    WritePattern();
    // Pages are 1 KB, so page 3 starts at 3 * $400 = $C00 and address $0010 of the slot lands at
    // $C10. A write that ignored the slot's bank would show up at $10 instead.
    EXPECT_EQ(PPURAM[3 * 0x400 + 0x10], 0x5A);
    // The decoded copy shows it after the refresh the frame start makes: row 0 of tile 1.
    Ombrix_SetupChr();
    // $5A is 01011010 in binary, and the leftmost pixel comes from the highest bit. Each entry is
    // the low bit of one pixel, since the byte was written to the lower bit plane.
    const uint8_t expected[8] = {0, 1, 0, 1, 1, 0, 1, 0};  // $5A, bit 7 first
    // The decoded tiles take 64 bytes each, one per pixel, so tile 1 starts at 64 and its row 0 is
    // the next eight bytes. Masking with 1 looks at the lower plane alone, so what the upper plane
    // holds for this row does not matter here.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(ChrBuf[1 * 64 + x] & 1, expected[x]) << "pixel " << x;
}

// Board 45's outer write index is two bits wide: a save state that restores a larger index (a
// crafted file passes the checksum) still fills one of the four outer registers, and the
// next write goes on from there, never past the register record.
TEST(Board45, OuterIndexStaysInFourRegisters) {
    // After a fresh load the write index stands at register 0, which is what the table rows for
    // this board count on when they list their $6000 writes in the order of registers 0 to 3.
    ASSERT_EQ(LoadImage(MakeBoardImage(45, 8, 16)), 0);
    // Element 5 holds the index of the outer register that the next $6000 write fills, and
    // elements 0 to 3 are those registers. Setting 7 by hand stands in for the restored state,
    // because $6000 writes alone keep the index within 0-3.
    Map45_Regs[5] = 0x07;
    // The value is distinct from what a fresh load leaves, so the place where it lands is easy to
    // find.
    K6502_Write(0x6000, 0x55);
    // The low two bits of 7 give 3, so the value belongs in the last outer register. Used
    // unmasked, 7 would have put it beyond the four.
    EXPECT_EQ(Map45_Regs[3], 0x55);
    // The step after register 3 wraps to 0. A plain increment would have left 8, or 4 if the mask
    // were applied on reading alone.
    EXPECT_EQ(Map45_Regs[5], 0);
    // Element 6 sits right after the index, so it would show a store that strayed past the outer
    // registers into their neighbours.
    EXPECT_EQ(Map45_Regs[6], 0);  // the bank select is untouched
}

}  // namespace
