// Pattern-latch, name-table-hook, expansion-port and board-memory boards: layouts after writes,
// registers read back, and the latch on a rendered frame.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "core/cartridge.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A slot showing a board's own memory rather than pattern ROM or PPU memory.
constexpr int kBoardMemory = -1;

Pages Slots(std::initializer_list<Pages> parts) {
    Pages all;
    for (const Pages &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The harness's own layouts live in another file, which may be initialised after this one.
const Pages kFL = {0, 1, 14, 15};
const Pages kChrFirst = PageRun(0, 8);
const Pages kRam = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)};
const Pages kHorz = {8, 8, 9, 9};
const Pages kVert = {8, 9, 8, 9};
const Pages kOneA = {8, 8, 8, 8};
const Pages kOneB = {9, 9, 9, 9};

// Unless a row says otherwise: 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127),
// horizontal mirroring from the header.
const Pages kBoard96Power = {Ram(0),       Ram(1),       Ram(2),       Ram(3),
                             kBoardMemory, kBoardMemory, kBoardMemory, kBoardMemory};

const std::vector<BoardCase> kLatchCases = {
    // Board 9: 8 KB at $8000, the last 24 KB fixed; both latches start in state $FE.
    {"power on", 9, 8, 16, 0, {}, {}, {0, 13, 14, 15}, kChrFirst, kHorz},
    {"A000 bank", 9, 8, 16, 0, {}, {{0xA000, 5}}, {5, 13, 14, 15}, kChrFirst, kHorz},
    {"A000 reduced", 9, 8, 16, 0, {}, {{0xAFFF, 0x17}}, {7, 13, 14, 15}, kChrFirst, kHorz},
    {"C000 shown in state FE",
     9,
     8,
     16,
     0,
     {},
     {{0xC000, 3}},
     {0, 13, 14, 15},
     Slots({PageRun(12, 4), PageRun(4, 4)}),
     kHorz},
    {"B000 stored in state FE", 9, 8, 16, 0, {}, {{0xB000, 2}}, {0, 13, 14, 15}, kChrFirst, kHorz},
    {"E000 shown D000 stored",
     9,
     8,
     16,
     0,
     {},
     {{0xD000, 1}, {0xE000, 5}},
     {0, 13, 14, 15},
     Slots({PageRun(0, 4), PageRun(20, 4)}),
     kHorz},
    {"bank mod 2 x C8",
     9,
     8,
     2,
     0,
     {},
     {{0xC000, 5}},
     {0, 13, 14, 15},
     Slots({PageRun(4, 4), PageRun(4, 4)}),
     kHorz},
    // 512 KB of pattern ROM: the 4 KB bank x 4 is kept in 8 bits (100 x 4 = 400 -> 144).
    {"bank cut to 8 bits",
     9,
     8,
     64,
     0,
     {},
     {{0xC000, 100}},
     {0, 13, 14, 15},
     Slots({PageRun(144, 4), PageRun(4, 4)}),
     kHorz},
    {"F000 0 vertical", 9, 8, 16, 0, {}, {{0xF000, 0}}, {0, 13, 14, 15}, kChrFirst, kVert},
    {"F000 1 horizontal", 9, 8, 16, 1, {}, {{0xF000, 1}}, {0, 13, 14, 15}, kChrFirst, kHorz},
    {"pattern RAM kept", 9, 8, 0, 0, {}, {{0xC000, 3}, {0xE000, 3}}, {0, 13, 14, 15}, kRam, kHorz},

    // Board 10: the same latches, a 16 KB bank at $8000.
    {"power on", 10, 8, 16, 0, {}, {}, kFL, kChrFirst, kHorz},
    {"A000 16 KB bank", 10, 8, 16, 0, {}, {{0xA000, 3}}, {6, 7, 14, 15}, kChrFirst, kHorz},
    {"A000 by unit", 10, 8, 16, 0, {}, {{0xA000, 11}}, {6, 7, 14, 15}, kChrFirst, kHorz},
    {"C000 and E000 in state FE",
     10,
     8,
     16,
     0,
     {},
     {{0xC000, 3}, {0xE000, 6}},
     kFL,
     Slots({PageRun(12, 4), PageRun(24, 4)}),
     kHorz},
    {"F000 vertical", 10, 8, 16, 0, {}, {{0xF000, 0}}, kFL, kChrFirst, kVert},

    // Board 96 (pattern RAM): outer half by bit 2, the fixed upper slots on inner bank 3, whose
    // pages 12-15 are the board's own (the console's pages 12-15 are the name-table mirror).
    {"power on", 96, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kBoard96Power, kOneA},
    {"32 KB bank", 96, 8, 0, 0, {}, {{0x8000, 3}}, {12, 13, 14, 15}, kBoard96Power, kOneA},
    {"32 KB bank wraps", 96, 1, 0, 0, {}, {{0x8000, 1}}, {0, 1, 0, 1}, kBoard96Power, kOneA},
    {"outer half on the board RAM",
     96,
     8,
     0,
     0,
     {},
     {{0xFFFF, 6}},
     {8, 9, 10, 11},
     Pages(8, kBoardMemory),
     kOneA},
    {"back to the first half",
     96,
     8,
     0,
     0,
     {},
     {{0x8000, 4}, {0x8000, 0}},
     {0, 1, 2, 3},
     kBoard96Power,
     kOneA},
};
BOARD_CASES(LatchBoards, kLatchCases);

// Registers in $4016-$5FFF (and, for 140, $6000-$7FFF).
const std::vector<BoardCase> kPortCases = {
    // Board 79: every port write, but not the controller strobe.
    {"power on", 79, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"4100", 79, 8, 16, 0, {}, {{0x4100, 0x0B}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},
    {"4016 strobe ignored", 79, 8, 16, 0, {}, {{0x4016, 0x09}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"4018 undecoded", 79, 8, 16, 0, {}, {{0x4018, 0x09}}, {4, 5, 6, 7}, PageRun(8, 8), kHorz},
    {"5FFF undecoded",
     79,
     8,
     16,
     0,
     {},
     {{0x4100, 0x0B}, {0x5FFF, 0x05}},
     {0, 1, 2, 3},
     PageRun(40, 8),
     kHorz},
    {"small image", 79, 1, 2, 0, {}, {{0x4100, 0x0B}}, {0, 1, 0, 1}, PageRun(8, 8), kHorz},

    // Board 99: $4016 bit 2 chooses the pattern half.
    {"power on", 99, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"power on 16 KB", 99, 1, 2, 0, {}, {}, {0, 1, 0, 1}, kChrFirst, kHorz},
    {"4016 bit 2", 99, 8, 16, 0, {}, {{0x4016, 4}}, {0, 1, 2, 3}, PageRun(8, 8), kHorz},
    {"4016 back", 99, 8, 16, 0, {}, {{0x4016, 5}, {0x4016, 1}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"4016 small pattern ROM", 99, 8, 1, 0, {}, {{0x4016, 4}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"other ports ignored",
     99,
     8,
     16,
     0,
     {},
     {{0x4017, 4}, {0x4100, 4}},
     {0, 1, 2, 3},
     kChrFirst,
     kHorz},

    // Board 109: register file; slots 4-7 the last 4 KB of pattern ROM.
    {"power on", 109, 8, 16, 0, {}, {}, {0, 1, 2, 3}, {0, 0, 0, 0, 124, 125, 126, 127}, kHorz},
    {"registers 0 to 3",
     109,
     8,
     16,
     0,
     {},
     {{0x4100, 0},
      {0x4101, 1},
      {0x4100, 1},
      {0x4101, 2},
      {0x4100, 2},
      {0x4101, 3},
      {0x4100, 3},
      {0x4101, 4}},
     {0, 1, 2, 3},
     {1, 2, 3, 4, 124, 125, 126, 127},
     kHorz},
    {"high bits from 4 and 6",
     109,
     8,
     16,
     0,
     {},
     {{0x4100, 1},
      {0x4101, 2},
      {0x4100, 2},
      {0x4101, 3},
      {0x4100, 3},
      {0x4101, 4},
      {0x4100, 6},
      {0x4101, 0xFF},
      {0x4100, 4},
      {0x4101, 0xFF}},
     {0, 1, 2, 3},
     {0, 10, 11, 28, 124, 125, 126, 127},
     kHorz},
    {"register 0 reduced",
     109,
     8,
     1,
     0,
     {},
     {{0x4100, 0}, {0x4101, 9}},
     {0, 1, 2, 3},
     {1, 0, 0, 0, 4, 5, 6, 7},
     kHorz},
    {"32 KB from 8 KB page",
     109,
     8,
     16,
     0,
     {},
     {{0x4100, 5}, {0x4101, 3}},
     {3, 4, 5, 6},
     {0, 0, 0, 0, 124, 125, 126, 127},
     kHorz},
    {"register 7",
     109,
     8,
     16,
     0,
     {},
     {{0x4100, 7}, {0x4101, 0}},
     {0, 1, 2, 3},
     {0, 0, 0, 0, 124, 125, 126, 127},
     kVert},
    {"whole address",
     109,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4103, 5}, {0x4901, 5}},
     {0, 1, 2, 3},
     {0, 0, 0, 0, 124, 125, 126, 127},
     kHorz},
    {"pattern RAM kept", 109, 8, 0, 0, {}, {{0x4100, 0}, {0x4101, 5}}, {0, 1, 2, 3}, kRam, kHorz},

    // Board 110.
    {"register 0",
     110,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 3}},
     {0, 1, 2, 3},
     PageRun(8, 8),
     kHorz},
    {"register 2",
     110,
     8,
     16,
     0,
     {},
     {{0x4100, 2}, {0x4101, 3}},
     {0, 1, 2, 3},
     PageRun(24, 8),
     kHorz},
    {"register 4 adds bit",
     110,
     8,
     16,
     0,
     {},
     {{0x4100, 2}, {0x4101, 1}, {0x4100, 4}, {0x4101, 1}},
     {0, 1, 2, 3},
     PageRun(24, 8),
     kHorz},
    {"register 6 adds bit",
     110,
     8,
     16,
     0,
     {},
     {{0x4100, 2}, {0x4101, 1}, {0x4100, 6}, {0x4101, 1}},
     {0, 1, 2, 3},
     PageRun(40, 8),
     kHorz},
    {"register 5 program",
     110,
     8,
     16,
     0,
     {},
     {{0x4100, 0x0D}, {0x4101, 1}},
     {4, 5, 6, 7},
     kChrFirst,
     kHorz},

    // Board 113: $8008/$8009 and four port addresses.
    {"8000 ignored",
     113,
     8,
     16,
     0,
     {},
     {{0x8000, 0x0A}, {0x4101, 0x0A}},
     {0, 1, 2, 3},
     kChrFirst,
     kHorz},
    {"8008", 113, 8, 16, 0, {}, {{0x8008, 0x0A}}, {4, 5, 6, 7}, PageRun(16, 8), kHorz},
    {"ports",
     113,
     8,
     16,
     0,
     {},
     {{0x4900, 0x11}, {0x4111, 0x0B}},
     {4, 5, 6, 7},
     PageRun(24, 8),
     kHorz},
    {"4120 and 8009",
     113,
     8,
     16,
     0,
     {},
     {{0x4120, 0x0B}, {0x8009, 0x12}},
     {8, 9, 10, 11},
     PageRun(16, 8),
     kHorz},
    // 64 KB of program with 128 KB of pattern ROM: bit 6 is the fourth pattern-bank bit.
    {"bit 6 pattern bank",
     113,
     4,
     16,
     0,
     {},
     {{0x4100, 0x41}},
     {0, 1, 2, 3},
     PageRun(72, 8),
     kHorz},

    // Boards 133 and 181: $4120 only.
    {"4120", 133, 8, 16, 0, {}, {{0x4120, 0x07}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},
    {"4121 ignored", 133, 8, 16, 0, {}, {{0x4121, 0x07}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"4120", 181, 8, 16, 0, {}, {{0x4120, 0x0B}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},
    {"4120 low", 181, 8, 16, 0, {}, {{0x4120, 0x07}}, {0, 1, 2, 3}, PageRun(56, 8), kHorz},

    // Board 134: registers kept across a reset, banks re-applied by any port write.
    {"power on after an earlier run",
     134,
     8,
     16,
     0,
     {{0x4100, 5}, {0x4101, 3}},
     {},
     {0, 1, 2, 3},
     kChrFirst,
     kHorz},
    {"earlier banks back at a write",
     134,
     8,
     16,
     0,
     {{0x4100, 0}, {0x4101, 0}, {0x4100, 5}, {0x4101, 3}},
     {{0x4016, 0}},
     {12, 13, 14, 15},
     PageRun(24, 8),
     kHorz},
    {"register 0",
     134,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 0}},
     {0, 1, 2, 3},
     PageRun(24, 8),
     kHorz},
    {"registers 4 and 6",
     134,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 0}, {0x4100, 4}, {0x4101, 5}, {0x4300, 6}, {0x4301, 2}},
     {0, 1, 2, 3},
     PageRun(48, 8),
     kHorz},
    {"register 5 and 7",
     134,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 0}, {0x4100, 5}, {0x4101, 6}, {0x4100, 7}, {0x4101, 0}},
     {8, 9, 10, 11},
     PageRun(24, 8),
     kVert},

    // Board 135: four 2 KB pattern banks.
    {"power on", 135, 8, 16, 0, {}, {}, {0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}, kHorz},
    {"low fields",
     135,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 1}, {0x4100, 3}, {0x4101, 2}},
     {0, 1, 2, 3},
     {4, 5, 2, 3, 0, 1, 10, 11},
     kHorz},
    {"common high part",
     135,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 1}, {0x4100, 4}, {0x4101, 1}},
     {0, 1, 2, 3},
     {36, 37, 34, 35, 32, 33, 34, 35},
     kHorz},
    {"register 5 bank 7",
     135,
     16,
     16,
     0,
     {},
     {{0x4100, 5}, {0x4101, 7}},
     {28, 29, 30, 31},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kHorz},
    {"mirroring 0 one screen",
     135,
     8,
     16,
     0,
     {},
     {{0x4100, 7}, {0x4101, 0}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kOneB},
    {"mirroring 1 horizontal",
     135,
     8,
     16,
     1,
     {},
     {{0x4100, 7}, {0x4101, 2}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kHorz},
    {"mirroring 2 vertical",
     135,
     8,
     16,
     0,
     {},
     {{0x4100, 7}, {0x4101, 4}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kVert},
    {"mirroring 3 one screen",
     135,
     8,
     16,
     0,
     {},
     {{0x4100, 7}, {0x4101, 6}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kOneB},
    {"address mask",
     135,
     8,
     16,
     0,
     {},
     {{0x4300, 5}, {0x5F01, 2}},
     {8, 9, 10, 11},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kHorz},

    // Board 140: the 128 KB image of the edge case; also through cartridge RAM.
    {"4020 value 13", 140, 8, 16, 0, {}, {{0x4020, 0x13}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},
    {"4016 strobe ignored", 140, 8, 16, 0, {}, {{0x4016, 0x13}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"6000 value 13", 140, 8, 16, 0, {}, {{0x6000, 0x13}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},
    {"battery 6000 unseen", 140, 8, 16, 2, {}, {{0x6000, 0x13}}, {0, 1, 2, 3}, kChrFirst, kHorz},

    // Board 191.
    {"power on", 191, 8, 16, 0, {}, {}, {0, 1, 2, 3}, {0, 1, 2, 3, 0, 1, 2, 3}, kHorz},
    {"register 0",
     191,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 1}},
     {0, 1, 2, 3},
     {4, 5, 2, 3, 0, 1, 2, 3},
     kHorz},
    {"high bank",
     191,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 1}, {0x4100, 4}, {0x4101, 9}},
     {0, 1, 2, 3},
     {36, 37, 34, 35, 32, 33, 34, 35},
     kHorz},
    {"register 5",
     191,
     8,
     16,
     0,
     {},
     {{0x4100, 5}, {0x4101, 3}},
     {12, 13, 14, 15},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kHorz},
    {"register 7",
     191,
     8,
     16,
     1,
     {},
     {{0x4100, 7}, {0x4101, 2}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kHorz},
    {"register 7 vertical",
     191,
     8,
     16,
     0,
     {},
     {{0x4100, 7}, {0x4101, 1}},
     {0, 1, 2, 3},
     {0, 1, 2, 3, 0, 1, 2, 3},
     kVert},
    {"pattern RAM kept", 191, 8, 0, 0, {}, {{0x4100, 1}, {0x4101, 3}}, {0, 1, 2, 3}, kRam, kHorz},

    // Board 240: $4020-$5FFF.
    {"power on", 240, 8, 16, 0, {}, {}, kFL, kChrFirst, kHorz},
    {"4020", 240, 8, 16, 0, {}, {{0x4020, 0x21}}, {8, 9, 10, 11}, PageRun(8, 8), kHorz},
    {"below 4020 ignored",
     240,
     8,
     16,
     0,
     {},
     {{0x4016, 0x21}, {0x401F, 0x21}},
     kFL,
     kChrFirst,
     kHorz},
    {"5FFF", 240, 8, 16, 0, {}, {{0x5FFF, 0x13}}, {4, 5, 6, 7}, PageRun(24, 8), kHorz},

    // Board 243: the pattern bank spread over three registers.
    {"power on", 243, 8, 16, 0, {}, {}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"register 0",
     243,
     8,
     16,
     0,
     {},
     {{0x4100, 0}, {0x4101, 1}},
     {0, 1, 2, 3},
     PageRun(16, 8),
     kHorz},
    {"register 2",
     243,
     8,
     16,
     0,
     {},
     {{0x4100, 2}, {0x4101, 1}},
     {0, 1, 2, 3},
     PageRun(8, 8),
     kHorz},
    {"register 6",
     243,
     8,
     16,
     0,
     {},
     {{0x4100, 6}, {0x4101, 3}},
     {0, 1, 2, 3},
     PageRun(96, 8),
     kHorz},
    {"64 KB pattern ROM",
     243,
     8,
     8,
     0,
     {},
     {{0x4100, 4}, {0x4101, 1}, {0x4100, 6}, {0x4101, 1}, {0x4100, 2}, {0x4101, 1}},
     {0, 1, 2, 3},
     PageRun(24, 8),
     kHorz},
    {"register 5 masked",
     243,
     8,
     16,
     0,
     {},
     {{0x4100, 0x0D}, {0x4101, 2}},
     {8, 9, 10, 11},
     kChrFirst,
     kHorz},
};
BOARD_CASES(PortBoards, kPortCases);

// Boards 185 and 188: their own memories.
const std::vector<BoardCase> kMemoryCases = {
    {"power on keeps pattern RAM", 185, 2, 1, 0, {}, {}, {0, 1, 2, 3}, kRam, kHorz},
    {"1 shows pattern ROM", 185, 2, 1, 0, {}, {{0x8000, 1}}, {0, 1, 2, 3}, kChrFirst, kHorz},
    {"0 blanks",
     185,
     2,
     1,
     0,
     {},
     {{0x8000, 1}, {0xFFFF, 0x30}},
     {0, 1, 2, 3},
     Pages(8, kBoardMemory),
     kHorz},
    {"without pattern ROM", 185, 2, 0, 0, {}, {{0x8000, 0}}, {0, 1, 2, 3}, kRam, kHorz},
    {"power on", 188, 8, 0, 0, {}, {}, kFL, kRam, kHorz},
    {"power on large", 188, 16, 0, 0, {}, {}, {0, 1, 14, 15}, kRam, kHorz},
    {"0 on 128 KB", 188, 8, 0, 0, {}, {{0x8000, 0}}, {14, 15, 14, 15}, kRam, kHorz},
    {"0 on 256 KB", 188, 16, 0, 0, {}, {{0x8000, 0}}, {16, 17, 14, 15}, kRam, kHorz},
    {"bit 4", 188, 16, 0, 0, {}, {{0x8000, 0x13}}, {6, 7, 14, 15}, kRam, kHorz},
    {"upper banks", 188, 16, 0, 0, {}, {{0x8000, 0x05}}, {26, 27, 14, 15}, kRam, kHorz},
    {"upper banks wrap", 188, 8, 0, 0, {}, {{0x8000, 0x05}}, {10, 11, 14, 15}, kRam, kHorz},
};
BOARD_CASES(MemoryBoards, kMemoryCases);

// --- The latches as the renderer reports rows. ---

// Rows reported for the lower table flip latch 1 (slots 0-3), for the upper table latch 2;
// the fine row (low bits) does not matter, other tiles do nothing.
TEST(LatchBoards, ReportedRowsFlipTheLatchOfTheirHalf) {
    for (int board : {9, 10}) {
        SCOPED_TRACE(board);
        ASSERT_EQ(LoadImage(MakeBoardImage(board, 8, 16)), 0);
        for (Poke w : std::vector<Poke>{{0xB000, 2}, {0xC000, 3}, {0xD000, 4}, {0xE000, 5}})
            K6502_Write(w.addr, w.value);
        ASSERT_EQ(PatternPages(), Slots({PageRun(12, 4), PageRun(20, 4)}));
        MapperPPU(0x0FD0 + 2 * 7);
        EXPECT_EQ(PatternPages(), Slots({PageRun(8, 4), PageRun(20, 4)}));
        // In state $FD a new $FE bank is stored, shown only at the next $FE row.
        K6502_Write(0xC000, 6);
        EXPECT_EQ(PatternPages(), Slots({PageRun(8, 4), PageRun(20, 4)}));
        MapperPPU(0x0FC0);
        MapperPPU(0x0FF0);
        MapperPPU(0x1FC6);
        EXPECT_EQ(PatternPages(), Slots({PageRun(8, 4), PageRun(20, 4)}));
        MapperPPU(0x0FE2);
        EXPECT_EQ(PatternPages(), Slots({PageRun(24, 4), PageRun(20, 4)}));
        MapperPPU(0x1FD0);
        EXPECT_EQ(PatternPages(), Slots({PageRun(24, 4), PageRun(16, 4)}));
        // The state outlives writes: $D000 in state $FD shows at once.
        K6502_Write(0xD000, 7);
        EXPECT_EQ(PatternPages(), Slots({PageRun(24, 4), PageRun(28, 4)}));
        MapperPPU(0x1FEE);
        EXPECT_EQ(PatternPages(), Slots({PageRun(24, 4), PageRun(20, 4)}));
    }
}

// A frame of tile rows: colour 1 from bank 3 up to the $FD tile at column 10, colour 2 from
// bank 2 after it, back to bank 3 with the $FE tile at column 31. The sprite of tile $FD on
// line 160 flips nothing.
void CheckLatchFrame(const std::string &path) {
    ASSERT_TRUE(RunImage(path, 4));
    auto px = [](int x, int y) { return Headless.frame[y * 256 + x] & 0x3F; };
    for (int y : {0, 8, 77, 159}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(px(4, y), 0x16);
        EXPECT_EQ(px(79, y), 0x16);
        EXPECT_EQ(px(80, y), 0x12);  // the $FD tile itself, drawn before the flip
        EXPECT_EQ(px(87, y), 0x12);
        EXPECT_EQ(px(88, y), 0x2A);  // the next tile shows bank 2
        EXPECT_EQ(px(247, y), 0x2A);
        EXPECT_EQ(px(248, y), 0x12);  // the $FE tile
    }
    for (int y : {160, 161, 167, 200, 239}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(px(4, y), 0x16);
        EXPECT_EQ(px(100, y), 0x16);
        EXPECT_EQ(px(247, y), 0x16);
    }
    EXPECT_EQ(px(44, 160), 0x30);  // the sprite is drawn
    EXPECT_EQ(px(44, 168), 0x16);
}

TEST(LatchBoards, Board9FrameShowsTheOtherBankAfterTileFD) {
    CheckLatchFrame(FixturePath("latch_tiles.nes"));
}

TEST(LatchBoards, Board10FrameShowsTheOtherBankAfterTileFD) {
    std::vector<uint8_t> image = ReadFileBytes(FixturePath("latch_tiles.nes"));
    ASSERT_GE(image.size(), 16u);
    image[6] = static_cast<uint8_t>((image[6] & 0x0F) | 0xA0);
    std::string path = TempPath("latch_tiles_10.nes");
    WriteFile(path, image);
    CheckLatchFrame(path);
    EXPECT_EQ(MapperNo, 10);
}

// Every tile of latch9_flip.nes is $FD or $FE, so every tile flips the latch and the next
// tile shows the other bank: tile c is drawn in the state tile c - 1 left, bank 0 (colour 1)
// after $FD, bank 1 (colour 2) after $FE; column 0 after the $FE of column 31 (the 33rd slot
// is tile 0 of the blank table beside it). The same screen on board 0 always shows bank 0.
TEST(LatchBoards, Board9LatchFlipsOnEveryTileOfTheLine) {
    for (const char *name : {"latch9_flip.nes", "latch0_flip.nes"}) {
        SCOPED_TRACE(name);
        const bool latch = std::string(name) == "latch9_flip.nes";
        ASSERT_TRUE(RunImage(FixturePath(name), 3));
        for (int y : {0, 1, 100, 239}) {
            for (int x = 0; x < 256; ++x) {
                const int c = x / 8;
                const int colour = !latch || (c & 1) ? 0x16 : 0x2A;
                const int px = Headless.frame[y * 256 + x] & 0x3F;
                ASSERT_TRUE(px == colour || px == 0x0F) << "x " << x << " y " << y;
            }
            // Stripes, not blank: each tile shows its colour somewhere.
            for (int c = 0; c < 32; ++c) {
                const uint16_t *row = Headless.frame + y * 256 + c * 8;
                ASSERT_NE(std::count(row, row + 8, uint16_t{0x0F}), 8) << "column " << c;
            }
        }
    }
}

// --- Values read back and board memories. ---

TEST(PortBoards, Board99CoinRegisterReadsBack) {
    ASSERT_EQ(LoadImage(MakeBoardImage(99, 2, 2)), 0);
    EXPECT_EQ(K6502_Read(0x4020), 0x00);
    K6502_Write(0x4020, 0x5A);
    EXPECT_EQ(K6502_Read(0x4020), 0x5A);
    EXPECT_EQ(K6502_Read(0x4021), 0x40);
    EXPECT_EQ(K6502_Read(0x5000), 0x50);
}

// Writing 4 to $4016 switches the pattern half but is no strobe: only a rising edge of bit 0
// restarts the controller read.
TEST(PortBoards, Board99PatternWriteDoesNotRestartTheControllerRead) {
    ASSERT_EQ(LoadImage(MakeBoardImage(99, 2, 2)), 0);
    K6502_Write(0x4016, 1);
    K6502_Write(0x4016, 0);
    PAD1_Latch = 0x02;  // second button pressed
    K6502_Read(0x4016);
    K6502_Write(0x4016, 4);
    EXPECT_EQ(K6502_Read(0x4016) & 1, 1) << "the read went on to the second bit";
    EXPECT_EQ(PatternPages(), PageRun(8, 8));
    K6502_Write(0x4016, 5);  // rising edge of bit 0
    EXPECT_EQ(K6502_Read(0x4016) & 1, 0) << "the strobe restarted at the first bit";
}

TEST(MemoryBoards, Board185BlankPatternsReadFF) {
    ASSERT_EQ(LoadImage(MakeBoardImage(185, 2, 1)), 0);
    K6502_Write(0x8000, 0);
    for (int slot = 0; slot < 8; ++slot)
        for (int offset : {0, 0x155, 0x3FF}) EXPECT_EQ(PPUBANK[slot][offset], 0xFF) << slot;
    // The decoded pages hold colour 3 in every pixel of every tile.
    for (int i = 0; i < 8 * 4096; i += 997) EXPECT_EQ(ChrPage[i / 4096][i % 4096], 3) << i;
    K6502_Write(0x8000, 1);
    EXPECT_EQ(PPUBANK[5][0], 5);
    EXPECT_EQ(ChrPage[0][0], 0);  // pattern page 0 of the numbered image holds zeros
    EXPECT_EQ(ChrPage[5][0], 0);  // page 5 starts with byte 5: plane 0 $05, plane 1 $05
    EXPECT_EQ(ChrPage[5][7], 3);
}

TEST(MemoryBoards, Board188ReadsItsMemoryAt6000) {
    ASSERT_EQ(LoadImage(MakeBoardImage(188, 8, 0)), 0);
    EXPECT_EQ(K6502_Read(0x6000), 3);
    K6502_Write(0x6000, 9);  // stored into cartridge RAM, not into the board memory
    EXPECT_EQ(K6502_Read(0x6000), 3);
    EXPECT_EQ(SRAM[0], 9);
    // With the battery flag the window reads cartridge RAM only.
    ASSERT_EQ(LoadImage(MakeBoardImage(188, 8, 0, 2)), 0);
    SRAM[0] = 0x77;
    EXPECT_EQ(K6502_Read(0x6000), 0x77);
}

TEST(LatchBoards, Board96UpperHalfIsItsOwnPatternRam) {
    ASSERT_EQ(LoadImage(MakeBoardImage(96, 8, 0)), 0);
    uint8_t before[0x400];
    std::memcpy(before, PPURAM, sizeof before);
    K6502_Write(0x8000, 4);
    // A PPU write of $AB at $0010 through the data port lands in the board's half.
    K6502_Write(0x2006, 0x00);
    K6502_Write(0x2006, 0x10);
    K6502_Write(0x2007, 0xAB);
    EXPECT_EQ(std::memcmp(before, PPURAM, sizeof before), 0) << "PPU memory page 0 untouched";
    EXPECT_EQ(PPUBANK[0][0x10], 0xAB);
    K6502_Write(0x8000, 0);
    EXPECT_EQ(PPUBANK[0], PPURAM);
    K6502_Write(0x8000, 4);
    EXPECT_EQ(PPUBANK[0][0x10], 0xAB) << "the board's half keeps its contents";
}

// The upper pattern table is not the memory behind $3000-$3FFF: name-table writes (which the
// picture unit repeats there) and palette writes leave the game's tiles alone, and its tiles do
// not show up as name-table bytes.
TEST(LatchBoards, Board96PatternRamIsNotTheNameTableMirror) {
    ASSERT_EQ(LoadImage(MakeBoardImage(96, 8, 0)), 0);
    auto ppu_write = [](uint16_t addr, uint8_t v) {
        K6502_Write(0x2006, static_cast<uint8_t>(addr >> 8));
        K6502_Write(0x2006, static_cast<uint8_t>(addr));
        K6502_Write(0x2007, v);
    };
    for (uint8_t quadrant = 0; quadrant < 4; ++quadrant) {
        SCOPED_TRACE(testing::Message() << "quadrant " << int(quadrant));
        const uint16_t offset = 0x123 + quadrant;
        ppu_write(static_cast<uint16_t>(0x1000 + 0x400 * quadrant + offset), 0x5A);
        ppu_write(static_cast<uint16_t>(0x2000 + 0x400 * quadrant + offset), 0x77);
        EXPECT_EQ(PPUBANK[4 + quadrant][offset], 0x5A) << "tile byte kept";
        EXPECT_EQ(PPUBANK[8 + quadrant][offset], 0x77);
    }
    ppu_write(0x1F01, 0x66);
    ppu_write(0x3F01, 0x21);
    EXPECT_EQ(PPUBANK[7][0x301], 0x66) << "a palette write keeps the tile byte";
    ppu_write(0x1400, 0x99);
    EXPECT_NE(PPUBANK[13][0], 0x99) << "$3400 is no view of the pattern table";
    // The same holds with the outer half on the board's upper 16 KB.
    K6502_Write(0x8000, 4);
    ppu_write(0x1010, 0x3C);
    ppu_write(0x2010, 0x11);
    EXPECT_EQ(PPUBANK[4][0x10], 0x3C);
}

// A name-table fetch would choose the inner bank; pattern rows, all the renderer reports, do not.
TEST(LatchBoards, Board96NameTableFetchChoosesTheInnerBank) {
    ASSERT_EQ(LoadImage(MakeBoardImage(96, 8, 0)), 0);
    MapperPPU(0x0FD0);
    MapperPPU(0x1FE0);
    EXPECT_EQ(PatternSlots(), kBoard96Power);
    MapperPPU(0x2100);
    EXPECT_EQ(PatternSlots(), (Pages{Ram(4), Ram(5), Ram(6), Ram(7), kBoardMemory, kBoardMemory,
                                     kBoardMemory, kBoardMemory}));
    MapperPPU(0x2E00);  // (A >> 8) & 3 = 2: pages 8-11, on the board's memory, not the name tables
    EXPECT_EQ(PatternSlots(), Pages(8, kBoardMemory));
    EXPECT_NE(PPUBANK[0], PPUBANK[8]);
    K6502_Write(0x8000, 4);  // the outer half keeps the inner bank: pages 24-27, then 28-31
    EXPECT_EQ(PPUBANK[0] + 0x1000, PPUBANK[4]);
}

// The init registers each global and each memory of the board in the save-state list.
TEST(LatchBoards, StateListsNameTheBoardGlobals) {
    struct Expect {
        int board;
        std::vector<const char *> names;
    };
    const std::vector<Expect> expects = {
        {9, {"latch1", "latch2"}},
        {10, {"latch3", "latch4"}},
        {96, {"Map96_Reg", "Map96_Chr_Ram"}},
        {99, {"Map99_Coin"}},
        {134, {"Map134_Cmd", "Map134_Prg", "Map134_Chr"}},
        {185, {"Map185_Dummy_Chr_Rom"}},
        {188, {"Map188_Dummy"}},
        {191, {"Map191_Reg", "Map191_Prg0", "Map191_Chr0", "Map191_Highbank"}},
        {243, {"Map243_Regs"}},
    };
    for (const Expect &e : expects) {
        ASSERT_EQ(LoadImage(MakeBoardImage(e.board, 2, 1)), 0);
        for (const char *name : e.names) {
            bool found = false;
            for (int i = 0; i < Snapshot_BoardCount(); ++i)
                found = found || std::strcmp(Snapshot_BoardEntry(i).name, name) == 0;
            EXPECT_TRUE(found) << "board " << e.board << " " << name;
        }
    }
}

}  // namespace
