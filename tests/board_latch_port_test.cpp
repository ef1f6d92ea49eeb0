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

// Unless a row says otherwise: 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127),
// horizontal mirroring from the header.
const Pages kBoard96Power = {Ram(0),       Ram(1),       Ram(2),       Ram(3),
                             kBoardMemory, kBoardMemory, kBoardMemory, kBoardMemory};

const std::vector<BoardCase> kLatchCases = {
    // Board 9: 8 KB at $8000, the last 24 KB fixed; both latches start in state $FE.
    {.name = "power on",
     .board = 9,
     .prg = {0, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "A000 bank",
     .board = 9,
     .writes = {{0xA000, 5}},
     .prg = {5, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "A000 reduced",
     .board = 9,
     .writes = {{0xAFFF, 0x17}},
     .prg = {7, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "C000 shown in state FE",
     .board = 9,
     .writes = {{0xC000, 3}},
     .prg = {0, 13, 14, 15},
     .chr = Slots({PageRun(12, 4), PageRun(4, 4)}),
     .nametables = kHorizontal},
    {.name = "B000 stored in state FE",
     .board = 9,
     .writes = {{0xB000, 2}},
     .prg = {0, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "E000 shown D000 stored",
     .board = 9,
     .writes = {{0xD000, 1}, {0xE000, 5}},
     .prg = {0, 13, 14, 15},
     .chr = Slots({PageRun(0, 4), PageRun(20, 4)}),
     .nametables = kHorizontal},
    {.name = "bank mod 2 x C8",
     .board = 9,
     .chr8 = 2,
     .writes = {{0xC000, 5}},
     .prg = {0, 13, 14, 15},
     .chr = Slots({PageRun(4, 4), PageRun(4, 4)}),
     .nametables = kHorizontal},
    // 512 KB of pattern ROM: the 4 KB bank x 4 is kept in 8 bits (100 x 4 = 400 -> 144).
    {.name = "bank cut to 8 bits",
     .board = 9,
     .chr8 = 64,
     .writes = {{0xC000, 100}},
     .prg = {0, 13, 14, 15},
     .chr = Slots({PageRun(144, 4), PageRun(4, 4)}),
     .nametables = kHorizontal},
    {.name = "F000 0 vertical",
     .board = 9,
     .writes = {{0xF000, 0}},
     .prg = {0, 13, 14, 15},
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "F000 1 horizontal",
     .board = 9,
     .flags6 = 1,
     .writes = {{0xF000, 1}},
     .prg = {0, 13, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "pattern RAM kept",
     .board = 9,
     .chr8 = 0,
     .writes = {{0xC000, 3}, {0xE000, 3}},
     .prg = {0, 13, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 10: the same latches, a 16 KB bank at $8000.
    {.name = "power on", .board = 10, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "A000 16 KB bank",
     .board = 10,
     .writes = {{0xA000, 3}},
     .prg = {6, 7, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "A000 by unit",
     .board = 10,
     .writes = {{0xA000, 11}},
     .prg = {6, 7, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "C000 and E000 in state FE",
     .board = 10,
     .writes = {{0xC000, 3}, {0xE000, 6}},
     .prg = kFirstLast,
     .chr = Slots({PageRun(12, 4), PageRun(24, 4)}),
     .nametables = kHorizontal},
    {.name = "F000 vertical",
     .board = 10,
     .writes = {{0xF000, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},

    // Board 96 (pattern RAM): outer half by bit 2, the fixed upper slots on inner bank 3, whose
    // pages 12-15 are the board's own (the console's pages 12-15 are the name-table mirror).
    {.name = "power on",
     .board = 96,
     .chr8 = 0,
     .prg = {0, 1, 2, 3},
     .chr = kBoard96Power,
     .nametables = kScreenA},
    {.name = "32 KB bank",
     .board = 96,
     .chr8 = 0,
     .writes = {{0x8000, 3}},
     .prg = {12, 13, 14, 15},
     .chr = kBoard96Power,
     .nametables = kScreenA},
    {.name = "32 KB bank wraps",
     .board = 96,
     .prg16 = 1,
     .chr8 = 0,
     .writes = {{0x8000, 1}},
     .prg = {0, 1, 0, 1},
     .chr = kBoard96Power,
     .nametables = kScreenA},
    {.name = "outer half on the board RAM",
     .board = 96,
     .chr8 = 0,
     .writes = {{0xFFFF, 6}},
     .prg = {8, 9, 10, 11},
     .chr = Pages(8, kBoardMemory),
     .nametables = kScreenA},
    {.name = "back to the first half",
     .board = 96,
     .chr8 = 0,
     .writes = {{0x8000, 4}, {0x8000, 0}},
     .prg = {0, 1, 2, 3},
     .chr = kBoard96Power,
     .nametables = kScreenA},
};
BOARD_CASES(LatchBoards, kLatchCases);

// Registers in $4016-$5FFF (and, for 140, $6000-$7FFF).
const std::vector<BoardCase> kPortCases = {
    // Board 79: every port write, but not the controller strobe.
    {.name = "power on", .board = 79, .prg = {0, 1, 2, 3}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4100",
     .board = 79,
     .writes = {{0x4100, 0x0B}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "4016 strobe ignored",
     .board = 79,
     .writes = {{0x4016, 0x09}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4018 undecoded",
     .board = 79,
     .writes = {{0x4018, 0x09}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "5FFF undecoded",
     .board = 79,
     .writes = {{0x4100, 0x0B}, {0x5FFF, 0x05}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(40, 8),
     .nametables = kHorizontal},
    {.name = "small image",
     .board = 79,
     .prg16 = 1,
     .chr8 = 2,
     .writes = {{0x4100, 0x0B}},
     .prg = {0, 1, 0, 1},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},

    // Board 99: $4016 bit 2 chooses the pattern half.
    {.name = "power on", .board = 99, .prg = {0, 1, 2, 3}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "power on 16 KB",
     .board = 99,
     .prg16 = 1,
     .chr8 = 2,
     .prg = {0, 1, 0, 1},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4016 bit 2",
     .board = 99,
     .writes = {{0x4016, 4}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "4016 back",
     .board = 99,
     .writes = {{0x4016, 5}, {0x4016, 1}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4016 small pattern ROM",
     .board = 99,
     .chr8 = 1,
     .writes = {{0x4016, 4}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "other ports ignored",
     .board = 99,
     .writes = {{0x4017, 4}, {0x4100, 4}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 109: register file; slots 4-7 the last 4 KB of pattern ROM.
    {.name = "power on",
     .board = 109,
     .prg = {0, 1, 2, 3},
     .chr = {0, 0, 0, 0, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "registers 0 to 3",
     .board = 109,
     .writes = {{0x4100, 0},
                {0x4101, 1},
                {0x4100, 1},
                {0x4101, 2},
                {0x4100, 2},
                {0x4101, 3},
                {0x4100, 3},
                {0x4101, 4}},
     .prg = {0, 1, 2, 3},
     .chr = {1, 2, 3, 4, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "high bits from 4 and 6",
     .board = 109,
     .writes = {{0x4100, 1},
                {0x4101, 2},
                {0x4100, 2},
                {0x4101, 3},
                {0x4100, 3},
                {0x4101, 4},
                {0x4100, 6},
                {0x4101, 0xFF},
                {0x4100, 4},
                {0x4101, 0xFF}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 10, 11, 28, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "register 0 reduced",
     .board = 109,
     .chr8 = 1,
     .writes = {{0x4100, 0}, {0x4101, 9}},
     .prg = {0, 1, 2, 3},
     .chr = {1, 0, 0, 0, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "32 KB from 8 KB page",
     .board = 109,
     .writes = {{0x4100, 5}, {0x4101, 3}},
     .prg = {3, 4, 5, 6},
     .chr = {0, 0, 0, 0, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "register 7",
     .board = 109,
     .writes = {{0x4100, 7}, {0x4101, 0}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 0, 0, 0, 124, 125, 126, 127},
     .nametables = kVertical},
    {.name = "whole address",
     .board = 109,
     .writes = {{0x4100, 0}, {0x4103, 5}, {0x4901, 5}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 0, 0, 0, 124, 125, 126, 127},
     .nametables = kHorizontal},
    {.name = "pattern RAM kept",
     .board = 109,
     .chr8 = 0,
     .writes = {{0x4100, 0}, {0x4101, 5}},
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 110.
    {.name = "register 0",
     .board = 110,
     .writes = {{0x4100, 0}, {0x4101, 3}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "register 2",
     .board = 110,
     .writes = {{0x4100, 2}, {0x4101, 3}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "register 4 adds bit",
     .board = 110,
     .writes = {{0x4100, 2}, {0x4101, 1}, {0x4100, 4}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "register 6 adds bit",
     .board = 110,
     .writes = {{0x4100, 2}, {0x4101, 1}, {0x4100, 6}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(40, 8),
     .nametables = kHorizontal},
    {.name = "register 5 program",
     .board = 110,
     .writes = {{0x4100, 0x0D}, {0x4101, 1}},
     .prg = {4, 5, 6, 7},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 113: $8008/$8009 and four port addresses.
    {.name = "8000 ignored",
     .board = 113,
     .writes = {{0x8000, 0x0A}, {0x4101, 0x0A}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "8008",
     .board = 113,
     .writes = {{0x8008, 0x0A}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(16, 8),
     .nametables = kHorizontal},
    {.name = "ports",
     .board = 113,
     .writes = {{0x4900, 0x11}, {0x4111, 0x0B}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "4120 and 8009",
     .board = 113,
     .writes = {{0x4120, 0x0B}, {0x8009, 0x12}},
     .prg = {8, 9, 10, 11},
     .chr = PageRun(16, 8),
     .nametables = kHorizontal},
    // 64 KB of program with 128 KB of pattern ROM: bit 6 is the fourth pattern-bank bit.
    {.name = "bit 6 pattern bank",
     .board = 113,
     .prg16 = 4,
     .writes = {{0x4100, 0x41}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(72, 8),
     .nametables = kHorizontal},

    // Boards 133 and 181: $4120 only.
    {.name = "4120",
     .board = 133,
     .writes = {{0x4120, 0x07}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "4121 ignored",
     .board = 133,
     .writes = {{0x4121, 0x07}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4120",
     .board = 181,
     .writes = {{0x4120, 0x0B}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "4120 low",
     .board = 181,
     .writes = {{0x4120, 0x07}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(56, 8),
     .nametables = kHorizontal},

    // Board 134: registers kept across a reset, banks re-applied by any port write.
    {.name = "power on after an earlier run",
     .board = 134,
     .earlier_run = {{0x4100, 5}, {0x4101, 3}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "earlier banks back at a write",
     .board = 134,
     .earlier_run = {{0x4100, 0}, {0x4101, 0}, {0x4100, 5}, {0x4101, 3}},
     .writes = {{0x4016, 0}},
     .prg = {12, 13, 14, 15},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "register 0",
     .board = 134,
     .writes = {{0x4100, 0}, {0x4101, 0}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "registers 4 and 6",
     .board = 134,
     .writes = {{0x4100, 0}, {0x4101, 0}, {0x4100, 4}, {0x4101, 5}, {0x4300, 6}, {0x4301, 2}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(48, 8),
     .nametables = kHorizontal},
    {.name = "register 5 and 7",
     .board = 134,
     .writes = {{0x4100, 0}, {0x4101, 0}, {0x4100, 5}, {0x4101, 6}, {0x4100, 7}, {0x4101, 0}},
     .prg = {8, 9, 10, 11},
     .chr = PageRun(24, 8),
     .nametables = kVertical},

    // Board 135: four 2 KB pattern banks.
    {.name = "power on",
     .board = 135,
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "low fields",
     .board = 135,
     .writes = {{0x4100, 0}, {0x4101, 1}, {0x4100, 3}, {0x4101, 2}},
     .prg = {0, 1, 2, 3},
     .chr = {4, 5, 2, 3, 0, 1, 10, 11},
     .nametables = kHorizontal},
    {.name = "common high part",
     .board = 135,
     .writes = {{0x4100, 0}, {0x4101, 1}, {0x4100, 4}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = {36, 37, 34, 35, 32, 33, 34, 35},
     .nametables = kHorizontal},
    {.name = "register 5 bank 7",
     .board = 135,
     .prg16 = 16,
     .writes = {{0x4100, 5}, {0x4101, 7}},
     .prg = {28, 29, 30, 31},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "mirroring 0 one screen",
     .board = 135,
     .writes = {{0x4100, 7}, {0x4101, 0}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kScreenB},
    {.name = "mirroring 1 horizontal",
     .board = 135,
     .flags6 = 1,
     .writes = {{0x4100, 7}, {0x4101, 2}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "mirroring 2 vertical",
     .board = 135,
     .writes = {{0x4100, 7}, {0x4101, 4}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kVertical},
    {.name = "mirroring 3 one screen",
     .board = 135,
     .writes = {{0x4100, 7}, {0x4101, 6}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kScreenB},
    {.name = "address mask",
     .board = 135,
     .writes = {{0x4300, 5}, {0x5F01, 2}},
     .prg = {8, 9, 10, 11},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},

    // Board 140: the 128 KB image of the edge case; also through cartridge RAM.
    {.name = "4020 value 13",
     .board = 140,
     .writes = {{0x4020, 0x13}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "4016 strobe ignored",
     .board = 140,
     .writes = {{0x4016, 0x13}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "6000 value 13",
     .board = 140,
     .writes = {{0x6000, 0x13}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "battery 6000 unseen",
     .board = 140,
     .flags6 = 2,
     .writes = {{0x6000, 0x13}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 191.
    {.name = "power on",
     .board = 191,
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "register 0",
     .board = 191,
     .writes = {{0x4100, 0}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = {4, 5, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "high bank",
     .board = 191,
     .writes = {{0x4100, 0}, {0x4101, 1}, {0x4100, 4}, {0x4101, 9}},
     .prg = {0, 1, 2, 3},
     .chr = {36, 37, 34, 35, 32, 33, 34, 35},
     .nametables = kHorizontal},
    {.name = "register 5",
     .board = 191,
     .writes = {{0x4100, 5}, {0x4101, 3}},
     .prg = {12, 13, 14, 15},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "register 7",
     .board = 191,
     .flags6 = 1,
     .writes = {{0x4100, 7}, {0x4101, 2}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kHorizontal},
    {.name = "register 7 vertical",
     .board = 191,
     .writes = {{0x4100, 7}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = {0, 1, 2, 3, 0, 1, 2, 3},
     .nametables = kVertical},
    {.name = "pattern RAM kept",
     .board = 191,
     .chr8 = 0,
     .writes = {{0x4100, 1}, {0x4101, 3}},
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 240: $4020-$5FFF.
    {.name = "power on", .board = 240, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4020",
     .board = 240,
     .writes = {{0x4020, 0x21}},
     .prg = {8, 9, 10, 11},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "below 4020 ignored",
     .board = 240,
     .writes = {{0x4016, 0x21}, {0x401F, 0x21}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "5FFF",
     .board = 240,
     .writes = {{0x5FFF, 0x13}},
     .prg = {4, 5, 6, 7},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},

    // Board 243: the pattern bank spread over three registers.
    {.name = "power on",
     .board = 243,
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "register 0",
     .board = 243,
     .writes = {{0x4100, 0}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(16, 8),
     .nametables = kHorizontal},
    {.name = "register 2",
     .board = 243,
     .writes = {{0x4100, 2}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(8, 8),
     .nametables = kHorizontal},
    {.name = "register 6",
     .board = 243,
     .writes = {{0x4100, 6}, {0x4101, 3}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(96, 8),
     .nametables = kHorizontal},
    {.name = "64 KB pattern ROM",
     .board = 243,
     .chr8 = 8,
     .writes = {{0x4100, 4}, {0x4101, 1}, {0x4100, 6}, {0x4101, 1}, {0x4100, 2}, {0x4101, 1}},
     .prg = {0, 1, 2, 3},
     .chr = PageRun(24, 8),
     .nametables = kHorizontal},
    {.name = "register 5 masked",
     .board = 243,
     .writes = {{0x4100, 0x0D}, {0x4101, 2}},
     .prg = {8, 9, 10, 11},
     .chr = kChr0,
     .nametables = kHorizontal},
};
BOARD_CASES(PortBoards, kPortCases);

// Boards 185 and 188: their own memories.
const std::vector<BoardCase> kMemoryCases = {
    {.name = "power on keeps pattern RAM",
     .board = 185,
     .prg16 = 2,
     .chr8 = 1,
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "1 shows pattern ROM",
     .board = 185,
     .prg16 = 2,
     .chr8 = 1,
     .writes = {{0x8000, 1}},
     .prg = {0, 1, 2, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "0 blanks",
     .board = 185,
     .prg16 = 2,
     .chr8 = 1,
     .writes = {{0x8000, 1}, {0xFFFF, 0x30}},
     .prg = {0, 1, 2, 3},
     .chr = Pages(8, kBoardMemory),
     .nametables = kHorizontal},
    {.name = "without pattern ROM",
     .board = 185,
     .prg16 = 2,
     .chr8 = 0,
     .writes = {{0x8000, 0}},
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "power on",
     .board = 188,
     .chr8 = 0,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "power on large",
     .board = 188,
     .prg16 = 16,
     .chr8 = 0,
     .prg = {0, 1, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "0 on 128 KB",
     .board = 188,
     .chr8 = 0,
     .writes = {{0x8000, 0}},
     .prg = {14, 15, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "0 on 256 KB",
     .board = 188,
     .prg16 = 16,
     .chr8 = 0,
     .writes = {{0x8000, 0}},
     .prg = {16, 17, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "bit 4",
     .board = 188,
     .prg16 = 16,
     .chr8 = 0,
     .writes = {{0x8000, 0x13}},
     .prg = {6, 7, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "upper banks",
     .board = 188,
     .prg16 = 16,
     .chr8 = 0,
     .writes = {{0x8000, 0x05}},
     .prg = {26, 27, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "upper banks wrap",
     .board = 188,
     .chr8 = 0,
     .writes = {{0x8000, 0x05}},
     .prg = {10, 11, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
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
