// The one-latch boards: banks after each write, power-on layouts, reductions and 8-bit cuts.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

Pages Concat(std::initializer_list<Pages> parts) {
    Pages all;
    for (const Pages &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each row: name (the writes, as address and value), board, P16, C8, header flags, earlier
// run, writes, program pages, pattern slots, name tables, the page behind $6000. The images
// ask for horizontal mirroring; the odd sizes show where a reduction happens and how the
// pages past it wrap. Page numbers come from the pointers: the numbers stored in the pages
// repeat past page 255, and the large images of the 8-bit cases have 510 pages.
// clang-format off
const std::vector<BoardCase> kLatchCases = {
    // Board 2: 16 KB at $8000, bank mod P16, page cut to 8 bits by & $FE.
    {"power on", 2, 8, 0, 0, {}, {}, {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"8000 09", 2, 8, 0, 0, {}, {{0x8000, 9}}, {2, 3, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"C123 03", 2, 8, 0, 0, {}, {{0xC123, 3}}, {6, 7, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"FFFF 04", 2, 3, 0, 0, {}, {{0xFFFF, 4}}, {2, 3, 4, 5}, kRamPattern, kHorizontal, kCartRam},
    {"8000 05", 2, 1, 0, 0, {}, {{0x8000, 5}}, {0, 1, 0, 1}, kRamPattern, kHorizontal, kCartRam},
    {"8000 C8", 2, 255, 0, 0, {}, {{0x8000, 200}},
     {144, 145, 508, 509}, kRamPattern, kHorizontal, kCartRam},

    // Board 3: 8 KB pattern bank mod C8; a 16 KB program appears twice.
    {"power on P16 2 C8 4", 3, 2, 4, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 06", 3, 2, 4, 0, {}, {{0x8000, 6}}, {0, 1, 2, 3}, PageRun(16, 8), kHorizontal, kCartRam},
    {"FFFF 01", 3, 2, 4, 0, {}, {{0xFFFF, 1}}, {0, 1, 2, 3}, PageRun(8, 8), kHorizontal, kCartRam},
    {"8000 05", 3, 2, 3, 0, {}, {{0x8000, 5}}, {0, 1, 2, 3}, PageRun(16, 8), kHorizontal, kCartRam},
    {"power on P16 1 C8 4", 3, 1, 4, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal, kCartRam},
    // 512 KB of pattern ROM: the bank is cut to 8 bits, its eight pages are not.
    {"8000 28", 3, 2, 64, 0, {}, {{0x8000, 40}},
     {0, 1, 2, 3}, PageRun(320, 8), kHorizontal, kCartRam},

    // Board 7: 32 KB bank (4 x v) mod P8, one screen from bit 4.
    {"power on", 7, 8, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8000 13", 7, 8, 0, 0, {}, {{0x8000, 0x13}},
     {12, 13, 14, 15}, kRamPattern, kScreenB, kCartRam},
    {"E000 05", 7, 8, 0, 0, {}, {{0xE000, 0x05}}, {4, 5, 6, 7}, kRamPattern, kScreenA, kCartRam},
    {"8000 01", 7, 3, 0, 0, {}, {{0x8000, 0x01}}, {4, 5, 0, 1}, kRamPattern, kScreenA, kCartRam},
    {"8000 17", 7, 2, 0, 0, {}, {{0x8000, 0x17}}, {0, 1, 2, 3}, kRamPattern, kScreenB, kCartRam},

    // Board 8: bits 3-7 the 16 KB bank at $8000, bits 0-2 the 8 KB pattern bank.
    {"power on", 8, 8, 4, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 1B", 8, 8, 4, 0, {}, {{0x8000, 0x1B}},
     {6, 7, 2, 3}, PageRun(24, 8), kHorizontal, kCartRam},
    {"C000 FF", 8, 8, 4, 0, {}, {{0xC000, 0xFF}},
     {14, 15, 2, 3}, PageRun(24, 8), kHorizontal, kCartRam},

    // Board 11: each page reduced; mode 1 at power-on.
    {"power on", 11, 4, 8, 0, {}, {}, {0, 1, 2, 3}, kChr0, kVertical, kCartRam},
    {"8000 31", 11, 4, 8, 0, {}, {{0x8000, 0x31}},
     {4, 5, 6, 7}, PageRun(24, 8), kVertical, kCartRam},
    {"FFFF 71", 11, 4, 4, 0, {}, {{0xFFFF, 0x71}},
     {4, 5, 6, 7}, PageRun(24, 8), kVertical, kCartRam},
    {"8000 01", 11, 1, 4, 0, {}, {{0x8000, 0x01}}, {0, 1, 0, 1}, kChr0, kVertical, kCartRam},

    // Board 13: the banked half $1000-$1FFF moves through PPU memory pages 0-15.
    {"power on", 13, 4, 0, 0, {}, {},
     {0, 1, 2, 3},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kHorizontal, kCartRam},
    {"8000 11", 13, 4, 0, 0, {}, {{0x8000, 0x11}},
     {4, 5, 6, 7}, kRamPattern, kHorizontal, kCartRam},
    {"8000 02", 13, 4, 0, 0, {}, {{0x8000, 0x02}},
     {0, 1, 2, 3},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(8), Ram(9), Ram(10), Ram(11)}, kHorizontal, kCartRam},
    {"8000 33", 13, 4, 0, 0, {}, {{0x8000, 0x33}},
     {4, 5, 6, 7},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(12), Ram(13), Ram(14), Ram(15)}, kHorizontal, kCartRam},

    // Board 34: 32 KB from $8000-$FFFF or $7FFD, 4 KB pattern halves from $7FFE/$7FFF.
    {"power on", 34, 8, 4, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 02", 34, 8, 4, 0, {}, {{0x8000, 2}}, {8, 9, 10, 11}, kChr0, kHorizontal, kCartRam},
    {"FFFF 05", 34, 8, 4, 0, {}, {{0xFFFF, 5}}, {4, 5, 6, 7}, kChr0, kHorizontal, kCartRam},
    {"7FFD 03", 34, 8, 4, 0, {}, {{0x7FFD, 3}}, {12, 13, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"7FFE 01", 34, 8, 4, 0, {}, {{0x7FFE, 1}},
     {0, 1, 14, 15}, Concat({PageRun(4, 4), PageRun(4, 4)}), kHorizontal, kCartRam},
    {"7FFF 03", 34, 8, 4, 0, {}, {{0x7FFF, 3}},
     {0, 1, 14, 15}, Concat({PageRun(0, 4), PageRun(12, 4)}), kHorizontal, kCartRam},
    {"7FFE 09 7FFF 47", 34, 8, 4, 0, {}, {{0x7FFE, 9}, {0x7FFF, 0x47}},
     {0, 1, 14, 15}, Concat({PageRun(4, 4), PageRun(28, 4)}), kHorizontal, kCartRam},
    {"7FFC 03 6000 03", 34, 8, 4, 0, {}, {{0x7FFC, 3}, {0x6000, 3}},
     {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},

    // Board 66: 32 KB unit reduced as 16 KB units (2b mod P16), 8 KB pattern bank; also at $6000.
    {"power on", 66, 8, 4, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 12", 66, 8, 4, 0, {}, {{0x8000, 0x12}},
     {4, 5, 6, 7}, PageRun(16, 8), kHorizontal, kCartRam},
    {"6000 31", 66, 8, 4, 0, {}, {{0x6000, 0x31}},
     {12, 13, 14, 15}, PageRun(8, 8), kHorizontal, kCartRam},
    {"FFFF 5F", 66, 8, 4, 0, {}, {{0xFFFF, 0x5F}},
     {4, 5, 6, 7}, PageRun(24, 8), kHorizontal, kCartRam},
    {"8000 10", 66, 3, 4, 0, {}, {{0x8000, 0x10}}, {4, 5, 0, 1}, kChr0, kHorizontal, kCartRam},

    // Board 70: no pattern ROM pages until the first write.
    {"power on", 70, 8, 4, 0, {}, {}, {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"8000 B2", 70, 8, 4, 0, {}, {{0x8000, 0xB2}},
     {6, 7, 14, 15}, PageRun(16, 8), kScreenB, kCartRam},
    {"C000 7F", 70, 8, 4, 0, {}, {{0xC000, 0x7F}},
     {14, 15, 14, 15}, PageRun(24, 8), kScreenA, kCartRam},

    // Board 71: $C000-$FFFF the bank, $9000 the screen; the page is not cut to 8 bits.
    {"power on", 71, 8, 0, 0, {}, {}, {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"8000 03 A000 03 B000 13", 71, 8, 0, 0, {}, {{0x8000, 3}, {0xA000, 3}, {0xB000, 0x13}},
     {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"9000 10", 71, 8, 0, 0, {}, {{0x9000, 0x10}}, {0, 1, 14, 15}, kRamPattern, kScreenB, kCartRam},
    {"9FFF 00", 71, 8, 0, 0, {}, {{0x9FFF, 0x00}}, {0, 1, 14, 15}, kRamPattern, kScreenA, kCartRam},
    {"C000 03", 71, 8, 0, 0, {}, {{0xC000, 3}}, {6, 7, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"F123 09", 71, 8, 0, 0, {}, {{0xF123, 9}}, {2, 3, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"C000 C8", 71, 255, 0, 0, {}, {{0xC000, 200}},
     {400, 401, 508, 509}, kRamPattern, kHorizontal, kCartRam},

    // Board 72: bit 7 loads the program bank, else bit 6 the pattern bank.
    {"power on", 72, 8, 4, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 83", 72, 8, 4, 0, {}, {{0x8000, 0x83}}, {6, 7, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 42", 72, 8, 4, 0, {}, {{0x8000, 0x42}},
     {0, 1, 14, 15}, PageRun(16, 8), kHorizontal, kCartRam},
    {"8000 C1", 72, 8, 4, 0, {}, {{0x8000, 0xC1}}, {2, 3, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 05", 72, 8, 4, 0, {}, {{0x8000, 0x05}}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 8F", 72, 8, 4, 0, {}, {{0x8000, 0x8F}}, {14, 15, 14, 15}, kChr0, kHorizontal, kCartRam},

    // Board 77: 2 KB of pattern ROM at $0000, pattern RAM behind the rest.
    {"power on", 77, 8, 4, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8000 21", 77, 8, 4, 0, {}, {{0x8000, 0x21}},
     {4, 5, 6, 7}, {4, 5, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}, kHorizontal, kCartRam},
    {"FFFF F7", 77, 8, 4, 0, {}, {{0xFFFF, 0xF7}},
     {12, 13, 14, 15},
     {30, 31, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}, kHorizontal, kCartRam},
    {"8000 50", 77, 8, 1, 0, {}, {{0x8000, 0x50}},
     {0, 1, 2, 3}, {2, 3, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}, kHorizontal, kCartRam},

    // Board 78: $FE00-$FFFF switch the banks but not the screen.
    {"power on", 78, 8, 4, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"FE00 08", 78, 16, 4, 0, {}, {{0xFE00, 0x08}}, {16, 17, 30, 31}, kChr0, kHorizontal, kCartRam},
    {"8000 08", 78, 16, 4, 0, {}, {{0x8000, 0x08}}, {16, 17, 30, 31}, kChr0, kScreenB, kCartRam},
    {"8000 37", 78, 8, 4, 0, {}, {{0x8000, 0x37}},
     {14, 15, 14, 15}, PageRun(24, 8), kScreenA, kCartRam},
    {"FFFF 08", 78, 8, 4, 0, {}, {{0xFFFF, 0x08}}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"FDFF 08", 78, 8, 4, 0, {}, {{0xFDFF, 0x08}}, {0, 1, 14, 15}, kChr0, kScreenB, kCartRam},

    // Board 86: $6000 alone; pattern bank from bits 6 and 0-1.
    {"power on", 86, 8, 8, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6000 23", 86, 8, 8, 0, {}, {{0x6000, 0x23}},
     {8, 9, 10, 11}, PageRun(24, 8), kHorizontal, kCartRam},
    {"6000 41", 86, 8, 8, 0, {}, {{0x6000, 0x41}},
     {0, 1, 2, 3}, PageRun(40, 8), kHorizontal, kCartRam},
    {"6001 23 7000 23 8000 23", 86, 8, 8, 0, {}, {{0x6001, 0x23}, {0x7000, 0x23}, {0x8000, 0x23}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6000 43", 86, 8, 2, 0, {}, {{0x6000, 0x43}},
     {0, 1, 2, 3}, PageRun(8, 8), kHorizontal, kCartRam},

    // Board 87: $6000 alone, bit 1 the pattern bank.
    {"power on", 87, 2, 2, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6000 02 P16 2 C8 2", 87, 2, 2, 0, {}, {{0x6000, 0x02}},
     {0, 1, 2, 3}, PageRun(8, 8), kHorizontal, kCartRam},
    {"6000 02 6000 FD", 87, 2, 2, 0, {}, {{0x6000, 0x02}, {0x6000, 0xFD}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6001 02 8000 02", 87, 2, 2, 0, {}, {{0x6001, 0x02}, {0x8000, 0x02}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6000 02 P16 2 C8 1", 87, 2, 1, 0, {}, {{0x6000, 0x02}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},

    // Board 89: $C000-$C0FF; pattern bank bit 3 from value bit 7.
    {"power on", 89, 8, 16, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"C000 3D", 89, 8, 16, 0, {}, {{0xC000, 0x3D}},
     {6, 7, 14, 15}, PageRun(40, 8), kScreenB, kCartRam},
    {"C0FF F2", 89, 8, 16, 0, {}, {{0xC0FF, 0xF2}},
     {14, 15, 14, 15}, PageRun(80, 8), kScreenA, kCartRam},
    {"C100 3D 8000 3D BFFF 3D", 89, 8, 16, 0, {}, {{0xC100, 0x3D}, {0x8000, 0x3D}, {0xBFFF, 0x3D}},
     {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"C000 87", 89, 8, 4, 0, {}, {{0xC000, 0x87}},
     {0, 1, 14, 15}, PageRun(24, 8), kScreenA, kCartRam},

    // Board 92: the address's low byte is the command; the value is ignored.
    {"power on", 92, 8, 4, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"90D3 00", 92, 8, 4, 0, {}, {{0x90D3, 0x00}}, {0, 1, 6, 7}, kChr0, kHorizontal, kCartRam},
    {"80B3 FF", 92, 8, 4, 0, {}, {{0x80B3, 0xFF}}, {0, 1, 6, 7}, kChr0, kHorizontal, kCartRam},
    {"80D3 FF 90B3 00 80E2 00 9072 FF", 92, 8, 4, 0, {},
     {{0x80D3, 0xFF}, {0x90B3, 0x00}, {0x80E2, 0x00}, {0x9072, 0xFF}},
     {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"90E2 00", 92, 8, 4, 0, {}, {{0x90E2, 0x00}},
     {0, 1, 14, 15}, PageRun(16, 8), kHorizontal, kCartRam},
    {"8072 55", 92, 8, 4, 0, {}, {{0x8072, 0x55}},
     {0, 1, 14, 15}, PageRun(16, 8), kHorizontal, kCartRam},
    {"FFD5 00 F0E7 00", 92, 8, 4, 0, {}, {{0xFFD5, 0x00}, {0xF0E7, 0x00}},
     {0, 1, 10, 11}, PageRun(24, 8), kHorizontal, kCartRam},

    // Board 93: $6000 alone, 16 KB at $8000.
    {"power on", 93, 8, 1, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"6000 03", 93, 8, 1, 0, {}, {{0x6000, 0x03}}, {6, 7, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"6000 89", 93, 8, 1, 0, {}, {{0x6000, 0x89}}, {2, 3, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"6001 03 8000 03", 93, 8, 1, 0, {}, {{0x6001, 0x03}, {0x8000, 0x03}},
     {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},

    // Board 94: $FF00-$FF0F, bank from bits 2-4.
    {"power on", 94, 8, 0, 0, {}, {}, {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"FF00 0C", 94, 8, 0, 0, {}, {{0xFF00, 0x0C}},
     {6, 7, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"FF0F 1C", 94, 8, 0, 0, {}, {{0xFF0F, 0x1C}},
     {14, 15, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"FF10 0C FEFF 0C 8000 0C", 94, 8, 0, 0, {}, {{0xFF10, 0x0C}, {0xFEFF, 0x0C}, {0x8000, 0x0C}},
     {0, 1, 14, 15}, kRamPattern, kHorizontal, kCartRam},

    // Board 97: the last 16 KB at $8000, the latch at $8000-$BFFF banks $C000.
    {"power on", 97, 8, 1, 0, {}, {}, {14, 15, 0, 1}, kChr0, kHorizontal, kCartRam},
    {"8000 83", 97, 8, 1, 0, {}, {{0x8000, 0x83}}, {14, 15, 6, 7}, kChr0, kVertical, kCartRam},
    {"8000 83 BFFF 00", 97, 8, 1, 0, {}, {{0x8000, 0x83}, {0xBFFF, 0x00}},
     {14, 15, 0, 1}, kChr0, kHorizontal, kCartRam},
    {"C000 83", 97, 8, 1, 0, {}, {{0xC000, 0x83}}, {14, 15, 0, 1}, kChr0, kHorizontal, kCartRam},
    {"A000 0F", 97, 8, 1, 0, {}, {{0xA000, 0x0F}}, {14, 15, 14, 15}, kChr0, kHorizontal, kCartRam},

    // Board 101: the pattern latch answers at $6000-$FFFF.
    {"power on", 101, 2, 4, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"6000 02", 101, 2, 4, 0, {}, {{0x6000, 2}},
     {0, 1, 2, 3}, PageRun(16, 8), kHorizontal, kCartRam},
    {"8000 03 P16 2 C8 4", 101, 2, 4, 0, {}, {{0x8000, 3}},
     {0, 1, 2, 3}, PageRun(24, 8), kHorizontal, kCartRam},
    {"7123 FD", 101, 2, 4, 0, {}, {{0x7123, 0xFD}},
     {0, 1, 2, 3}, PageRun(8, 8), kHorizontal, kCartRam},
    {"8000 03 P16 2 C8 2", 101, 2, 2, 0, {}, {{0x8000, 3}},
     {0, 1, 2, 3}, PageRun(8, 8), kHorizontal, kCartRam},

    // Board 107: F+L at power-on, 32 KB from bits 1-2, pattern only with pattern ROM.
    {"power on", 107, 8, 8, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 05 P16 8 C8 8", 107, 8, 8, 0, {}, {{0x8000, 0x05}},
     {8, 9, 10, 11}, PageRun(40, 8), kHorizontal, kCartRam},
    {"FFFF FF", 107, 8, 8, 0, {}, {{0xFFFF, 0xFF}},
     {12, 13, 14, 15}, PageRun(56, 8), kHorizontal, kCartRam},
    {"8000 05 P16 8 C8 0", 107, 8, 0, 0, {}, {{0x8000, 0x05}},
     {8, 9, 10, 11}, kRamPattern, kHorizontal, kCartRam},

    // Board 108: pages 12-15 fixed, the latch picks the page behind $6000.
    {"power on P16 8 C8 0", 108, 8, 0, 0, {}, {}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 0},
    {"8000 05", 108, 8, 0, 0, {}, {{0x8000, 5}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 5},
    {"F000 13", 108, 8, 0, 0, {}, {{0xF000, 0x13}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 3},
    {"power on P16 4 C8 0", 108, 4, 0, 0, {}, {}, {4, 5, 6, 7}, kRamPattern, kHorizontal, 0},

    // Board 122: $6000 alone, two 4 KB pattern banks; pattern RAM until the first write.
    {"power on", 122, 2, 4, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"6000 31", 122, 2, 4, 0, {}, {{0x6000, 0x31}},
     {0, 1, 2, 3}, Concat({PageRun(4, 4), PageRun(12, 4)}), kHorizontal, kCartRam},
    {"6000 77", 122, 2, 4, 0, {}, {{0x6000, 0x77}},
     {0, 1, 2, 3}, Concat({PageRun(28, 4), PageRun(28, 4)}), kHorizontal, kCartRam},
    {"6000 75", 122, 2, 2, 0, {}, {{0x6000, 0x75}},
     {0, 1, 2, 3}, Concat({PageRun(4, 4), PageRun(12, 4)}), kHorizontal, kCartRam},
    {"6001 31 8000 31", 122, 2, 4, 0, {}, {{0x6001, 0x31}, {0x8000, 0x31}},
     {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},

    // Board 180: the first 16 KB fixed, the latch banks $C000.
    {"power on", 180, 8, 1, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 03 P16 8 C8 1", 180, 8, 1, 0, {}, {{0x8000, 3}},
     {0, 1, 6, 7}, kChr0, kHorizontal, kCartRam},
    {"FFFF 0F", 180, 8, 1, 0, {}, {{0xFFFF, 0x0F}}, {0, 1, 14, 15}, kChr0, kHorizontal, kCartRam},
    {"8000 03 P16 2 C8 1", 180, 2, 1, 0, {}, {{0x8000, 3}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},

    // Board 194: the last 32 KB fixed, the latch picks the page behind $6000; no pattern
    // ROM pages at power-on even when the image has them.
    {"power on", 194, 8, 1, 0, {}, {}, {12, 13, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"8000 05", 194, 8, 1, 0, {}, {{0x8000, 5}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 5},
    {"C000 13", 194, 8, 1, 0, {}, {{0xC000, 0x13}}, {12, 13, 14, 15}, kRamPattern, kHorizontal, 3},

    // Board 241: $8000 alone; each page reduced and not cut.
    {"power on", 241, 8, 1, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 02", 241, 8, 1, 0, {}, {{0x8000, 2}}, {8, 9, 10, 11}, kChr0, kHorizontal, kCartRam},
    {"8001 02 C000 02", 241, 8, 1, 0, {}, {{0x8001, 2}, {0xC000, 2}},
     {0, 1, 2, 3}, kChr0, kHorizontal, kCartRam},
    {"8000 05", 241, 8, 1, 0, {}, {{0x8000, 5}}, {4, 5, 6, 7}, kChr0, kHorizontal, kCartRam},
    {"8000 C8", 241, 255, 1, 0, {}, {{0x8000, 200}},
     {290, 291, 292, 293}, kChr0, kHorizontal, kCartRam},

    // Board 242: odd addresses, bank from address bits 3-6.
    {"power on", 242, 16, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8009 00", 242, 16, 0, 0, {}, {{0x8009, 0}}, {4, 5, 6, 7}, kRamPattern, kHorizontal, kCartRam},
    {"C079 00", 242, 16, 0, 0, {}, {{0xC079, 0}},
     {28, 29, 30, 31}, kRamPattern, kHorizontal, kCartRam},
    {"8008 00 8078 FF", 242, 16, 0, 0, {}, {{0x8008, 0}, {0x8078, 0xFF}},
     {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8079 00", 242, 4, 0, 0, {}, {{0x8079, 0}}, {4, 5, 6, 7}, kRamPattern, kHorizontal, kCartRam},

    // Board 244: $8065-$80A4 two bank bits of A + 3, $80A5-$80E4 three.
    {"power on", 244, 16, 0, 0, {}, {}, {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8066 00", 244, 16, 0, 0, {}, {{0x8066, 0}}, {4, 5, 6, 7}, kRamPattern, kHorizontal, kCartRam},
    {"80A4 00", 244, 16, 0, 0, {}, {{0x80A4, 0}},
     {12, 13, 14, 15}, kRamPattern, kHorizontal, kCartRam},
    {"80A9 00", 244, 16, 0, 0, {}, {{0x80A9, 0}},
     {16, 17, 18, 19}, kRamPattern, kHorizontal, kCartRam},
    {"80E4 00 P16 16 C8 0", 244, 16, 0, 0, {}, {{0x80E4, 0}},
     {28, 29, 30, 31}, kRamPattern, kHorizontal, kCartRam},
    {"80A9 00 80A5 00", 244, 16, 0, 0, {}, {{0x80A9, 0}, {0x80A5, 0}},
     {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"8064 00 80E5 00 9066 00", 244, 16, 0, 0, {}, {{0x8064, 0}, {0x80E5, 0}, {0x9066, 0}},
     {0, 1, 2, 3}, kRamPattern, kHorizontal, kCartRam},
    {"80E4 00 P16 4 C8 0", 244, 4, 0, 0, {}, {{0x80E4, 0}},
     {4, 5, 6, 7}, kRamPattern, kHorizontal, kCartRam},
};
// clang-format on

}  // namespace

BOARD_CASES(LatchBoards, kLatchCases);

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
    OMBRIX_NEED_ROMS("mappers/mapper2_240pee.nes", "mappers/mapper34_240pee_bnrom.nes");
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
    OMBRIX_NEED_ROMS("mappers/mapper3_cmc80s.nes");
    ASSERT_TRUE(RunWithInput("mappers/mapper3_cmc80s.nes", 300));
    EXPECT_EQ(g_last_patterns, PageRun(0, 8));
    EXPECT_GE(CountInRow(20, 0x22), 40);    // the banner text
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
    OMBRIX_NEED_ROMS("mappers/mapper7_oam3.nes");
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
    OMBRIX_NEED_ROMS("mappers/mapper11_demo.nes");
    ASSERT_TRUE(RunWithInput("mappers/mapper11_demo.nes", 300));
    EXPECT_EQ(CountInRow(2, 0x10), 256);
    EXPECT_EQ(CountInRow(100, 0x00), 256);
    EXPECT_EQ(CountInRow(239, 0x00), 256);
    EXPECT_EQ(g_last_patterns, PageRun(8, 8));
}
