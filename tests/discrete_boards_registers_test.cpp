// The bank-register boards: registers, layouts, reductions, power-on states; a real image.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/76.h"
#include "mapper/82.h"
#include "mapper/88.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The state that the inits leave alone, back at its program-start value, so that every case
// starts as the first run since the program started.
void ClearCarriedState() {
    // Board 76 keeps the register number chosen at $8000 from one run to the next, and the table
    // tests both sides of that. A case that leaves number 6 selected would otherwise spoil
    // "register number at program start is 0": its lone write of 3 to $8001 would put page 3 at
    // $8000, where the table expects the write to do nothing because number 0 is not wired. The
    // clearing cannot move into the board's init, since "register number kept from the previous
    // run" needs the 6 from its earlier run to survive that init.
    Map76_ClearCarriedState();
    // Here the state that lasts is the layout bit, bit 1 of the $7EF6 value. If a case left it
    // set, "pattern pages mod C1" would fail: its $7EF1 pair 126, 127 belongs in slots 2 and 3 and
    // its $7EF2 page (130 mod 128 = 2) in slot 4, but the swapped layout would send them to slots
    // 6 and 7 and to slot 0. Mirroring does not last in the same way: the "layout kept" case
    // expects swapped halves together with the vertical mirroring of power-on.
    Map82_ClearCarriedState();
    // Board 88 also keeps its register number, but number 0 is wired here, so a leftover number
    // shows up as a misplaced page. A lone write of 20 to $8001 must give pattern pages 20 and 21
    // in slots 0 and 1. With number 7 left over from another case, the same write would change the
    // program page at $A000 to 20 mod 16 = 4. A board added to the table whose init leaves a
    // register alone needs its own call in this list, or its cases come to depend on the order
    // they run in.
    Map88_ClearCarriedState();
}

// The images are 128 KB of program (pages 0-15) and 128 KB of pattern ROM (pages 0-127)
// unless a row says otherwise; the header asks for horizontal mirroring. Rows with C8 = 12
// (96 pattern pages) or other sizes that are not powers of two catch a wrong mask that a
// power-of-two image would wrap away.
// clang-format off
const std::vector<BoardCase> kRegisterCases = {
    // Board 22: whole addresses; 8 KB program pages; 1 KB pattern pages from v >> 1.
    {.name = "power-on", .board = 22, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program registers", .board = 22, .writes = {{0x8000, 5}, {0xA000, 9}},
     .prg = {5, 9, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program page mod P8", .board = 22, .writes = {{0x8000, 21}, {0xA000, 0xFF}},
     .prg = {5, 15, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "only the exact addresses", .board = 22,
     .writes = {{0x8001, 5}, {0xA001, 9}, {0x9001, 3}, {0xB002, 8}, {0xF000, 8}, {0xE003, 8}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring 0", .board = 22, .writes = {{0x9000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "mirroring 1 after 0", .board = 22, .writes = {{0x9000, 0}, {0x9000, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring 2", .board = 22, .writes = {{0x9000, 2}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kScreenB},
    {.name = "mirroring 3, high bits ignored", .board = 22, .writes = {{0x9000, 0xFF}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kScreenA},
    {.name = "eight pattern registers in order", .board = 22,
     .writes = {{0xB000, 2}, {0xB001, 4}, {0xC000, 6}, {0xC001, 8},
                {0xD000, 10}, {0xD001, 12}, {0xE000, 14}, {0xE001, 17}},
     .prg = kFirstLast, .chr = {1, 2, 3, 4, 5, 6, 7, 8}, .nametables = kHorizontal},
    {.name = "pattern page mod C1", .board = 22, .chr8 = 4,
     .writes = {{0xB000, 0xFF}, {0xB001, 0x42}},
     .prg = kFirstLast, .chr = {31, 1, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern RAM stays", .board = 22, .chr8 = 0, .writes = {{0xB000, 2}, {0xE001, 9}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // Board 32: A & $F000; bit 1 of the $9000 value sends the $8000 register to $C000.
    {.name = "power-on", .board = 32, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program registers anywhere in their 4 KB", .board = 32,
     .writes = {{0x8123, 3}, {0xAFFF, 4}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program page mod P8", .board = 32, .writes = {{0x8000, 17}, {0xA000, 0xFE}},
     .prg = {1, 14, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "$9000 bit 1 sends later pages to $C000, earlier ones stay", .board = 32,
     .writes = {{0x8000, 3}, {0x9000, 2}, {0x8000, 5}},
     .prg = {3, 1, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "$9000 bit 1 clear again", .board = 32,
     .writes = {{0x9000, 2}, {0x8000, 5}, {0x9FFF, 0}, {0x8000, 7}},
     .prg = {7, 1, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring v & 1", .board = 32, .writes = {{0x9000, 0xFD}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "pattern entry A & 7", .board = 32,
     .writes = {{0xB000, 10}, {0xB007, 17}, {0xBFF9, 20}, {0xB003, 130}},
     .prg = kFirstLast, .chr = {10, 20, 2, 2, 4, 5, 6, 17}, .nametables = kHorizontal},
    {.name = "$C000-$FFFF not wired", .board = 32,
     .writes = {{0xC000, 3}, {0xD000, 1}, {0xE000, 5}, {0xF000, 9}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "the init clears Map32_Saved", .board = 32, .earlier_run = {{0x9000, 2}},
     .writes = {{0x8000, 3}},
     .prg = {3, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},

    // Board 64: select at $8000, data at $8001, mirroring at $A000-$AFFF.
    {.name = "power-on: the last page everywhere", .board = 64,
     .prg = {15, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern registers, layout 0", .board = 64,
     .writes = {{0x8000, 0}, {0x8001, 20}, {0x8000, 1}, {0x8001, 30}, {0x8000, 2}, {0x8001, 40},
                {0x8000, 3}, {0x8001, 41}, {0x8000, 4}, {0x8001, 42}, {0x8000, 5}, {0x8001, 43}},
     .prg = {15, 15, 15, 15}, .chr = {20, 21, 30, 31, 40, 41, 42, 43}, .nametables = kHorizontal},
    {.name = "registers 8 and 9, layout 0", .board = 64,
     .writes = {{0x8000, 8}, {0x8001, 50}, {0x8000, 9}, {0x8001, 51}},
     .prg = {15, 15, 15, 15}, .chr = {0, 50, 2, 51, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern registers, layout 1", .board = 64,
     .writes = {{0x8000, 0x80}, {0x8001, 20}, {0x8000, 0x81}, {0x8001, 30},
                {0x8000, 0x82}, {0x8001, 40}, {0x8000, 0x83}, {0x8001, 41},
                {0x8000, 0x84}, {0x8001, 42}, {0x8000, 0x85}, {0x8001, 43}},
     .prg = {15, 15, 15, 15}, .chr = {40, 41, 42, 43, 20, 21, 30, 31}, .nametables = kHorizontal},
    {.name = "registers 8 and 9, layout 1", .board = 64,
     .writes = {{0x8000, 0x88}, {0x8001, 50}, {0x8000, 0x89}, {0x8001, 51}},
     .prg = {15, 15, 15, 15}, .chr = {0, 50, 2, 51, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "program registers, layout 0", .board = 64,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 7}, {0x8001, 4}, {0x8000, 15}, {0x8001, 5}},
     .prg = {3, 4, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program registers, layout 1", .board = 64,
     .writes = {{0x8000, 0x46}, {0x8001, 3}, {0x8000, 0x47}, {0x8001, 4}, {0x8000, 0x4F}, {0x8001, 5}},
     .prg = {5, 3, 4, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register number is bits 0-3 only", .board = 64,
     .writes = {{0x8000, 0x36}, {0x8001, 3}},
     .prg = {3, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "registers 10-14 not wired", .board = 64,
     .writes = {{0x8000, 10}, {0x8001, 3}, {0x8000, 11}, {0x8001, 3}, {0x8000, 12}, {0x8001, 3},
                {0x8000, 13}, {0x8001, 3}, {0x8000, 0xCE}, {0x8001, 3}},
     .prg = {15, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "stale register number acts again", .board = 64,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8001, 5}},
     .prg = {5, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "never-written register number is 0", .board = 64, .writes = {{0x8001, 20}},
     .prg = {15, 15, 15, 15}, .chr = {20, 21, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "the init clears the register number", .board = 64,
     .earlier_run = {{0x8000, 0x46}}, .writes = {{0x8001, 20}},
     .prg = {15, 15, 15, 15}, .chr = {20, 21, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "only $8000 and $8001 exactly", .board = 64,
     .writes = {{0x8002, 6}, {0x8003, 3}, {0x9001, 3}},
     .prg = {15, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mod P8, mod C1 with the pair counting on", .board = 64,
     .writes = {{0x8000, 6}, {0x8001, 0x13}, {0x8000, 2}, {0x8001, 0x85}, {0x8000, 0}, {0x8001, 127}},
     .prg = {3, 15, 15, 15}, .chr = {127, 0, 2, 3, 5, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "the 8-bit page's pair partner is not cut", .board = 64, .chr8 = 48,
     .writes = {{0x8000, 0}, {0x8001, 0xFF}},
     .prg = {15, 15, 15, 15}, .chr = {255, 256, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "mirroring at $A000-$AFFF", .board = 64, .writes = {{0xA000, 0}, {0xAFFF, 1}},
     .prg = {15, 15, 15, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "$B000 is not mirroring", .board = 64, .writes = {{0xB000, 1}, {0x9000, 1}},
     .prg = {15, 15, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM stays", .board = 64, .chr8 = 0,
     .writes = {{0x8000, 0}, {0x8001, 20}, {0x8000, 0x82}, {0x8001, 3}},
     .prg = {15, 15, 15, 15}, .chr = kRamPattern, .nametables = kHorizontal},

    // Board 68: 2 KB pattern banks, 16 KB at $8000, name tables from pattern ROM page 128 on.
    // C8 = 32: pattern pages 0-255, 2 KB units 0-127.
    {.name = "power-on: no pattern pages", .board = 68, .chr8 = 32,
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "2 KB pattern banks", .board = 68, .chr8 = 32,
     .writes = {{0x8000, 3}, {0x9000, 4}, {0xA000, 5}, {0xB000, 6}},
     .prg = kFirstLast, .chr = {6, 7, 8, 9, 10, 11, 12, 13}, .nametables = kHorizontal},
    {.name = "2 KB bank mod 4 x C8", .board = 68, .chr8 = 2,
     .writes = {{0x8000, 9}, {0x9000, 0xFF}, {0xA000, 2}, {0xB000, 3}},
     .prg = kFirstLast, .chr = {2, 3, 14, 15, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "2 KB bank doubled and cut by & $FE", .board = 68, .chr8 = 64,
     .writes = {{0x8000, 200}, {0x9000, 100}},
     .prg = kFirstLast, .chr = {144, 145, 200, 201, Ram(4), Ram(5), Ram(6), Ram(7)},
     .nametables = kHorizontal},
    {.name = "only the six exact addresses", .board = 68, .chr8 = 32,
     .writes = {{0x8001, 3}, {0x9800, 3}, {0xE001, 0x11}, {0xF001, 3}, {0xC001, 5}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "16 KB at $8000", .board = 68, .chr8 = 32, .writes = {{0xF000, 3}},
     .prg = {6, 7, 14, 15}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "16 KB bank mod P16", .board = 68, .chr8 = 32, .writes = {{0xF000, 9}},
     .prg = {2, 3, 14, 15}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "mirroring selector 1", .board = 68, .chr8 = 32, .writes = {{0xE000, 1}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kVertical},
    {.name = "mirroring selector 2", .board = 68, .chr8 = 32, .writes = {{0xE000, 2}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kScreenB},
    {.name = "mirroring selector 3", .board = 68, .chr8 = 32, .writes = {{0xE000, 0xEB}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kScreenA},
    {.name = "mirroring selector 0", .board = 68, .chr8 = 32, .writes = {{0xE000, 1}, {0xE000, 0}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "name tables A, B, A, B from pattern ROM", .board = 68, .chr8 = 32,
     .writes = {{0xE000, 0x10}, {0xC000, 5}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(133), Vrom(128), Vrom(133), Vrom(128)}},
    {.name = "name tables A, A, B, B", .board = 68, .chr8 = 32,
     .writes = {{0xC000, 5}, {0xD000, 7}, {0xE000, 0x11}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(133), Vrom(133), Vrom(135), Vrom(135)}},
    {.name = "name tables A everywhere", .board = 68, .chr8 = 32,
     .writes = {{0xE000, 0x12}, {0xC000, 5}, {0xD000, 7}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(133), Vrom(133), Vrom(133), Vrom(133)}},
    {.name = "name tables B everywhere", .board = 68, .chr8 = 32,
     .writes = {{0xE000, 0x13}, {0xC000, 5}, {0xD000, 7}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(135), Vrom(135), Vrom(135), Vrom(135)}},
    {.name = "page A is 128 + v, not cut to a byte", .board = 68, .chr8 = 48,
     .writes = {{0xE000, 0x12}, {0xC000, 0xFF}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(383), Vrom(383), Vrom(383), Vrom(383)}},
    {.name = "back to PPU memory", .board = 68, .chr8 = 32,
     .writes = {{0xE000, 0x10}, {0xC000, 5}, {0xE000, 0x01}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kVertical},
    {.name = "name-table pages past the image wrap inside it", .board = 68, .chr8 = 8,
     .writes = {{0xE000, 0x10}, {0xC000, 5}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(5), Vrom(0), Vrom(5), Vrom(0)}},
    {.name = "without pattern ROM the name tables stay in PPU memory", .board = 68, .chr8 = 0,
     .writes = {{0xE000, 0x10}, {0xC000, 5}, {0x8000, 3}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "the init clears the registers", .board = 68, .chr8 = 32,
     .earlier_run = {{0xE000, 0x11}, {0xC000, 5}, {0xD000, 7}}, .writes = {{0xE000, 0x10}},
     .prg = kFirstLast, .chr = kRamPattern,
     .nametables = {Vrom(128), Vrom(128), Vrom(128), Vrom(128)}},

    // Board 75: A & $F000; 4 KB pattern banks whose bit 4 comes from $9000.
    {.name = "power-on: the bank numbers are not applied", .board = 75,
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "three program registers", .board = 75,
     .writes = {{0x8000, 3}, {0xA000, 4}, {0xCFFF, 0x15}},
     .prg = {3, 4, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "$9000 bit 0 clear: vertical; both halves set", .board = 75, .writes = {{0x9000, 0}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "$9000 bit 0 set: horizontal", .board = 75, .writes = {{0x9000, 0}, {0x9000, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "$E000 and $F000 low bits", .board = 75, .writes = {{0xE000, 3}, {0xF123, 0xF5}},
     .prg = kFirstLast, .chr = {12, 13, 14, 15, 20, 21, 22, 23}, .nametables = kHorizontal},
    {.name = "$9000 bits 1 and 2 give bit 4 of each bank", .board = 75,
     .writes = {{0xE000, 3}, {0xF000, 5}, {0x9000, 6}},
     .prg = kFirstLast, .chr = {76, 77, 78, 79, 84, 85, 86, 87}, .nametables = kVertical},
    {.name = "$E000 keeps bit 4", .board = 75, .writes = {{0x9000, 3}, {0xE000, 1}},
     .prg = kFirstLast, .chr = {68, 69, 70, 71, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "$9000 clears bit 4 again", .board = 75,
     .writes = {{0xE000, 3}, {0xF000, 5}, {0x9000, 6}, {0x9000, 0}},
     .prg = kFirstLast, .chr = {12, 13, 14, 15, 20, 21, 22, 23}, .nametables = kVertical},
    {.name = "bank 31, inside the image, unreduced", .board = 75,
     .writes = {{0x9000, 7}, {0xE000, 0xF}, {0xF000, 0xF}},
     .prg = kFirstLast, .chr = {124, 125, 126, 127, 124, 125, 126, 127}, .nametables = kHorizontal},
    {.name = "banks past the image wrap inside it", .board = 75, .chr8 = 4,
     .writes = {{0x9000, 2}, {0xE000, 0xF}},
     .prg = kFirstLast, .chr = {28, 29, 30, 31, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "$B000 and $D000 not wired", .board = 75, .writes = {{0xB000, 3}, {0xD000, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "the init restores the bank numbers", .board = 75,
     .earlier_run = {{0x9000, 6}, {0xE000, 3}, {0xF000, 3}}, .writes = {{0x9000, 1}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},

    // Board 76: select at $8000, data at $8001, whole addresses.
    {.name = "power-on", .board = 76, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "2 KB pattern registers 2-5", .board = 76,
     .writes = {{0x8000, 2}, {0x8001, 5}, {0x8000, 3}, {0x8001, 6}, {0x8000, 4}, {0x8001, 7},
                {0x8000, 5}, {0x8001, 0x88}},
     .prg = kFirstLast, .chr = {10, 11, 12, 13, 14, 15, 16, 17}, .nametables = kHorizontal},
    {.name = "program registers 6 and 7, number & 7", .board = 76,
     .writes = {{0x8000, 0x0E}, {0x8001, 3}, {0x8000, 7}, {0x8001, 0x14}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "registers 0 and 1 not wired", .board = 76,
     .writes = {{0x8000, 0}, {0x8001, 3}, {0x8000, 1}, {0x8001, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "2 KB bank mod C1", .board = 76, .chr8 = 2,
     .writes = {{0x8000, 2}, {0x8001, 9}, {0x8000, 3}, {0x8001, 0xFF}},
     .prg = kFirstLast, .chr = {2, 3, 14, 15, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "only $8000 and $8001 exactly", .board = 76,
     .writes = {{0x8002, 6}, {0x8003, 3}, {0xA001, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "stale register number acts again", .board = 76,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8001, 5}},
     .prg = {5, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register number at program start is 0", .board = 76, .writes = {{0x8001, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register number kept from the previous run", .board = 76,
     .earlier_run = {{0x8000, 6}}, .writes = {{0x8001, 3}},
     .prg = {3, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},

    // Board 80: registers at $7EF0-$7EFF.
    {.name = "power-on", .board = 80, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern registers", .board = 80,
     .writes = {{0x7EF0, 5}, {0x7EF1, 0x88}, {0x7EF2, 20}, {0x7EF3, 21}, {0x7EF4, 22}, {0x7EF5, 23}},
     .prg = kFirstLast, .chr = {5, 6, 8, 9, 20, 21, 22, 23}, .nametables = kHorizontal},
    {.name = "pattern pages mod C1, the pair counting on", .board = 80,
     .writes = {{0x7EF0, 0x7F}, {0x7EF2, 130}},
     .prg = kFirstLast, .chr = {127, 0, 2, 3, 2, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "$7EF6 = 1: vertical, no program page moves", .board = 80, .writes = {{0x7EF6, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "$7EF6 = 0: horizontal", .board = 80, .writes = {{0x7EF6, 1}, {0x7EF6, 0xFE}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program registers in pairs", .board = 80,
     .writes = {{0x7EFA, 3}, {0x7EFB, 4}, {0x7EFC, 5}, {0x7EFD, 6}, {0x7EFE, 7}, {0x7EFF, 8}},
     .prg = {4, 6, 8, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program page mod P8", .board = 80, .writes = {{0x7EFA, 0x13}, {0x7EFE, 0xFF}},
     .prg = {3, 1, 15, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "offsets 7-9 and addresses outside not wired", .board = 80,
     .writes = {{0x7EF7, 3}, {0x7EF8, 3}, {0x7EF9, 3}, {0x7EEF, 3}, {0x7F00, 3}, {0x6EFA, 3},
                {0xFEFA, 3}, {0xFEF0, 9}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "battery image: the board sees nothing", .board = 80, .flags6 = 0x02,
     .writes = {{0x7EF6, 1}, {0x7EFA, 3}, {0x7EF0, 9}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM stays", .board = 80, .chr8 = 0, .writes = {{0x7EF0, 5}, {0x7EF5, 3}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // Board 82: registers at $7EF0-$7EFC; $7EF6 bit 1 swaps the pattern halves of later writes.
    {.name = "power-on: vertical", .board = 82,
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "pattern registers, layout 0", .board = 82,
     .writes = {{0x7EF0, 0x0B}, {0x7EF1, 0x14}, {0x7EF2, 30}, {0x7EF3, 31}, {0x7EF4, 32}, {0x7EF5, 33}},
     .prg = kFirstLast, .chr = {10, 11, 20, 21, 30, 31, 32, 33}, .nametables = kVertical},
    {.name = "pattern registers, layout 1", .board = 82,
     .writes = {{0x7EF6, 2}, {0x7EF0, 0x0B}, {0x7EF1, 0x14}, {0x7EF2, 30}, {0x7EF3, 31},
                {0x7EF4, 32}, {0x7EF5, 33}},
     .prg = kFirstLast, .chr = {30, 31, 32, 33, 10, 11, 20, 21}, .nametables = kHorizontal},
    {.name = "the layout bit moves no page by itself", .board = 82,
     .writes = {{0x7EF0, 10}, {0x7EF6, 3}},
     .prg = kFirstLast, .chr = {10, 11, 2, 3, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "pattern pages mod C1", .board = 82, .writes = {{0x7EF1, 0xFF}, {0x7EF2, 130}},
     .prg = kFirstLast, .chr = {0, 1, 126, 127, 2, 5, 6, 7}, .nametables = kVertical},
    {.name = "program registers from v >> 2", .board = 82,
     .writes = {{0x7EFA, 0x0C}, {0x7EFB, 0x13}, {0x7EFC, 0x4B}},
     .prg = {3, 4, 2, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "offsets 7-9 and 13-15 not wired", .board = 82,
     .writes = {{0x7EF7, 12}, {0x7EF8, 12}, {0x7EF9, 12}, {0x7EFD, 12}, {0x7EFE, 12}, {0x7EFF, 12},
                {0x7EEF, 12}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "battery image: the board sees nothing", .board = 82, .flags6 = 0x02,
     .writes = {{0x7EF6, 2}, {0x7EFA, 12}, {0x7EF2, 30}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "layout kept from the previous run", .board = 82,
     .earlier_run = {{0x7EF6, 2}}, .writes = {{0x7EF2, 30}, {0x7EF0, 10}},
     .prg = kFirstLast, .chr = {30, 1, 2, 3, 10, 11, 6, 7}, .nametables = kVertical},

    // Board 88: select at $8000, data at $8001; 1 KB banks in the upper 64 KB.
    {.name = "power-on", .board = 88, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern registers", .board = 88,
     .writes = {{0x8000, 0}, {0x8001, 0x0B}, {0x8000, 1}, {0x8001, 20}, {0x8000, 2}, {0x8001, 0},
                {0x8000, 3}, {0x8001, 1}, {0x8000, 4}, {0x8001, 2}, {0x8000, 5}, {0x8001, 3}},
     .prg = kFirstLast, .chr = {10, 11, 20, 21, 64, 65, 66, 67}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1", .board = 88,
     .writes = {{0x8000, 0}, {0x8001, 0xFF}, {0x8000, 2}, {0x8001, 70}},
     .prg = kFirstLast, .chr = {126, 127, 2, 3, 6, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1, 64 KB", .board = 88, .chr8 = 8,
     .writes = {{0x8000, 1}, {0x8001, 0x41}, {0x8000, 5}, {0x8001, 5}},
     .prg = kFirstLast, .chr = {0, 1, 0, 1, 4, 5, 6, 5}, .nametables = kHorizontal},
    {.name = "program registers, number & 7", .board = 88,
     .writes = {{0x8000, 0x0E}, {0x8001, 3}, {0x8000, 7}, {0x8001, 0x14}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "$C000 = 0: first page", .board = 88, .writes = {{0xC000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kScreenA},
    {.name = "$C000 not 0: second page", .board = 88, .writes = {{0xC000, 0x80}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kScreenB},
    {.name = "only the exact addresses", .board = 88,
     .writes = {{0x8002, 6}, {0x8003, 3}, {0xC001, 0}, {0xA000, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "stale register number acts again", .board = 88,
     .writes = {{0x8000, 7}, {0x8001, 3}, {0x8001, 6}},
     .prg = {0, 6, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register number at program start is 0", .board = 88, .writes = {{0x8001, 20}},
     .prg = kFirstLast, .chr = {20, 21, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "register number kept from the previous run", .board = 88,
     .earlier_run = {{0x8000, 7}}, .writes = {{0x8001, 3}},
     .prg = {0, 3, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "(v + 64) not cut to a byte", .board = 88, .chr8 = 48,
     .writes = {{0x8000, 2}, {0x8001, 200}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 264, 5, 6, 7}, .nametables = kHorizontal},

    // Board 91: A & $F00F; pattern at $6000-$6003, program at $7000-$7001.
    {.name = "power-on: the last 16 KB twice, vertical", .board = 91,
     .prg = {14, 15, 14, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "2 KB pattern registers", .board = 91,
     .writes = {{0x6000, 5}, {0x6001, 6}, {0x6FF2, 7}, {0x6013, 8}},
     .prg = {14, 15, 14, 15}, .chr = {10, 11, 12, 13, 14, 15, 16, 17}, .nametables = kVertical},
    {.name = "program registers", .board = 91, .writes = {{0x7000, 3}, {0x7FF1, 0x14}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "pattern pages each mod C1", .board = 91, .writes = {{0x6000, 70}, {0x6001, 0xFF}},
     .prg = {14, 15, 14, 15}, .chr = {12, 13, 126, 127, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "other offsets not wired", .board = 91,
     .writes = {{0x6004, 5}, {0x600F, 5}, {0x7002, 3}, {0x700F, 3}, {0xE000, 3}},
     .prg = {14, 15, 14, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "battery image: the board sees nothing", .board = 91, .flags6 = 0x02,
     .writes = {{0x6000, 5}, {0x7000, 3}},
     .prg = {14, 15, 14, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "2v + i not cut to a byte", .board = 91, .chr8 = 64, .writes = {{0x6003, 200}},
     .prg = {14, 15, 14, 15}, .chr = {0, 1, 2, 3, 4, 5, 400, 401}, .nametables = kVertical},

    // Board 95: A & $E001; pattern values below register 6 carry the name-table bit.
    {.name = "power-on", .board = 95, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "register 0, bit 5 clear: first page", .board = 95,
     .writes = {{0x8000, 0}, {0x8001, 0x0B}},
     .prg = kFirstLast, .chr = {10, 11, 2, 3, 4, 5, 6, 7}, .nametables = kScreenA},
    {.name = "register 0, bit 5 set: second page, value & $1F", .board = 95,
     .writes = {{0x8000, 0}, {0x8001, 0x6B}},
     .prg = kFirstLast, .chr = {10, 11, 2, 3, 4, 5, 6, 7}, .nametables = kScreenB},
    {.name = "registers 1-5", .board = 95,
     .writes = {{0x8000, 1}, {0x8001, 0x15}, {0x8000, 2}, {0x8001, 0x15}, {0x8000, 3}, {0x8001, 0x16},
                {0x9FFE, 4}, {0x9FFF, 0x17}, {0x8000, 5}, {0x8001, 0x38}},
     .prg = kFirstLast, .chr = {0, 1, 20, 21, 21, 22, 23, 24}, .nametables = kScreenB},
    {.name = "select bit 7 swaps the halves", .board = 95, .writes = {{0x8000, 0x80}},
     .prg = kFirstLast, .chr = {4, 5, 6, 7, 0, 1, 2, 3}, .nametables = kHorizontal},
    {.name = "select byte 6 or more: no mirroring, no mask", .board = 95,
     .writes = {{0x8000, 0x80}, {0x8001, 0x2B}, {0x8000, 0x0A}, {0x8001, 0x2B}},
     .prg = kFirstLast, .chr = {42, 43, 2, 3, 43, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "program registers", .board = 95,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 7}, {0x8001, 0x24}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program page mod P8, unmasked", .board = 95, .writes = {{0x8000, 6}, {0x8001, 0x2B}},
     .prg = {11, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select bit 6 moves register 6 to $C000", .board = 95,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 0x47}, {0x8001, 4}},
     .prg = {14, 4, 3, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "a select write alone applies both rules", .board = 95,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 0xC0}},
     .prg = {14, 1, 3, 15}, .chr = {4, 5, 6, 7, 0, 1, 2, 3}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1", .board = 95, .chr8 = 2,
     .writes = {{0x8000, 2}, {0x8001, 0x1F}, {0x8000, 0}, {0x8001, 0x1F}},
     .prg = kFirstLast, .chr = {14, 15, 2, 3, 15, 5, 6, 7}, .nametables = kScreenA},
    {.name = "$A000-$FFFF not wired", .board = 95,
     .writes = {{0xA000, 6}, {0xA001, 3}, {0xC000, 0x80}, {0xE001, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "stale register number acts again", .board = 95,
     .writes = {{0x8000, 7}, {0x8001, 3}, {0x8001, 5}},
     .prg = {0, 5, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "the init clears the select", .board = 95, .earlier_run = {{0x8000, 0xC7}},
     .writes = {{0x8001, 0x2B}},
     .prg = kFirstLast, .chr = {10, 11, 2, 3, 4, 5, 6, 7}, .nametables = kScreenB},
    {.name = "pattern RAM: mirroring only", .board = 95, .chr8 = 0,
     .writes = {{0x8000, 0}, {0x8001, 0x2B}, {0x8000, 0x80}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kScreenB},

    // Board 151: A & $F000; three program registers, two 4 KB pattern banks.
    {.name = "power-on", .board = 151, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program registers", .board = 151, .writes = {{0x8FFF, 3}, {0xA000, 4}, {0xC000, 0x15}},
     .prg = {3, 4, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4 KB pattern banks", .board = 151, .writes = {{0xE000, 3}, {0xF000, 5}},
     .prg = kFirstLast, .chr = {12, 13, 14, 15, 20, 21, 22, 23}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1", .board = 151, .chr8 = 4,
     .writes = {{0xE000, 7}, {0xF000, 9}},
     .prg = kFirstLast, .chr = {28, 29, 30, 31, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "$9000, $B000, $D000 not wired", .board = 151,
     .writes = {{0x9000, 3}, {0xB000, 3}, {0xD000, 3}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4v + i not cut to a byte", .board = 151, .chr8 = 255, .writes = {{0xE000, 200}},
     .prg = kFirstLast, .chr = {800, 801, 802, 803, 4, 5, 6, 7}, .nametables = kHorizontal},

    // Board 193: whole addresses $6000-$6003.
    {.name = "power-on: the last 32 KB", .board = 193,
     .prg = {12, 13, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern registers", .board = 193,
     .writes = {{0x6000, 0x0B}, {0x6001, 20}, {0x6002, 30}},
     .prg = {12, 13, 14, 15}, .chr = {8, 9, 10, 11, 20, 21, 30, 31}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1", .board = 193, .writes = {{0x6000, 0xFF}, {0x6001, 127}},
     .prg = {12, 13, 14, 15}, .chr = {124, 125, 126, 127, 127, 0, 6, 7}, .nametables = kHorizontal},
    {.name = "32 KB program", .board = 193, .writes = {{0x6003, 1}},
     .prg = {4, 5, 6, 7}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "32 KB program each mod P8", .board = 193, .prg16 = 3, .writes = {{0x6003, 1}},
     .prg = {4, 5, 0, 1}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "only the exact addresses", .board = 193,
     .writes = {{0x6004, 1}, {0x6103, 1}, {0x7003, 1}, {0xE003, 1}},
     .prg = {12, 13, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "battery image: the board sees nothing", .board = 193, .flags6 = 0x02,
     .writes = {{0x6003, 1}, {0x6000, 8}},
     .prg = {12, 13, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "4v + i not cut to a byte", .board = 193, .prg16 = 255, .writes = {{0x6003, 100}},
     .prg = {400, 401, 402, 403}, .chr = kChr0, .nametables = kHorizontal},

    // Board 222: A & $F003; 1 KB pattern registers on A1.
    {.name = "power-on: vertical", .board = 222,
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "program registers", .board = 222, .writes = {{0x8000, 3}, {0xAFF0, 0x14}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kVertical},
    {.name = "eight pattern registers in order", .board = 222,
     .writes = {{0xB000, 10}, {0xB002, 11}, {0xC000, 12}, {0xC002, 13},
                {0xD000, 14}, {0xD002, 15}, {0xE000, 16}, {0xEFF2, 17}},
     .prg = kFirstLast, .chr = {10, 11, 12, 13, 14, 15, 16, 17}, .nametables = kVertical},
    {.name = "pattern page mod C1", .board = 222, .writes = {{0xB000, 130}},
     .prg = kFirstLast, .chr = {2, 1, 2, 3, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "odd A0 and other registers not wired", .board = 222,
     .writes = {{0xB001, 9}, {0xB003, 9}, {0xE001, 9}, {0x8001, 9}, {0x9000, 9}, {0xF000, 9}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},

    // Board 246: $6000-$6007.
    {.name = "power-on: no pattern pages", .board = 246,
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "window k = 4v + k", .board = 246,
     .writes = {{0x6000, 1}, {0x6001, 1}, {0x6002, 1}, {0x6003, 2}},
     .prg = {4, 5, 6, 11}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "program pages mod P8", .board = 246, .writes = {{0x6002, 5}},
     .prg = {0, 1, 6, 15}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "2 KB pattern registers", .board = 246,
     .writes = {{0x6004, 5}, {0x6005, 6}, {0x6006, 7}, {0x6007, 8}},
     .prg = kFirstLast, .chr = {10, 11, 12, 13, 14, 15, 16, 17}, .nametables = kHorizontal},
    {.name = "pattern pages each mod C1", .board = 246, .writes = {{0x6004, 70}},
     .prg = kFirstLast, .chr = {12, 13, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)},
     .nametables = kHorizontal},
    {.name = "addresses outside not wired", .board = 246,
     .writes = {{0x6008, 1}, {0x5FFF, 1}, {0x7000, 1}, {0xE000, 1}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "battery image: the board sees nothing", .board = 246, .flags6 = 0x02,
     .writes = {{0x6000, 1}, {0x6004, 5}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "4v + k and 2v + i not cut to a byte", .board = 246, .prg16 = 255, .chr8 = 255,
     .writes = {{0x6003, 120}, {0x6007, 250}},
     .prg = {0, 1, 508, 483}, .chr = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), 500, 501},
     .nametables = kHorizontal},

    // Sizes that are not powers of two: C8 = 12 (pattern pages 0-95), C8 = 3 (0-23), P16 = 5
    // (program pages 0-9). A mask or cut that drops a high bit shows here, where a
    // power-of-two image would have wrapped the same bit away.
    {.name = "pattern page wraps on 96 pages", .board = 22, .chr8 = 12, .writes = {{0xB000, 0xF1}},
     .prg = kFirstLast, .chr = {24, 1, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "program page wraps on 10 pages", .board = 22, .prg16 = 5, .writes = {{0x8000, 0xFF}},
     .prg = {5, 1, 8, 9}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern page wraps on 96 pages", .board = 32, .chr8 = 12, .writes = {{0xB000, 200}},
     .prg = kFirstLast, .chr = {8, 1, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern pair wraps on 96 pages", .board = 64, .chr8 = 12,
     .writes = {{0x8000, 0}, {0x8001, 200}},
     .prg = {15, 15, 15, 15}, .chr = {8, 9, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "2 KB unit mod 48 then doubled", .board = 68, .chr8 = 12, .writes = {{0x8000, 0x50}},
     .prg = kFirstLast, .chr = {64, 65, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)},
     .nametables = kHorizontal},
    {.name = "top bank bit wraps on 96 pages", .board = 75, .chr8 = 12,
     .writes = {{0x9000, 2}, {0xE000, 0x0F}},
     .prg = kFirstLast, .chr = {28, 29, 30, 31, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "pattern pair wraps on 96 pages", .board = 76, .chr8 = 12,
     .writes = {{0x8000, 2}, {0x8001, 0x7F}},
     .prg = kFirstLast, .chr = {62, 63, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern pages wrap on 96 pages", .board = 80, .chr8 = 12,
     .writes = {{0x7EF0, 0x7F}, {0x7EF2, 200}},
     .prg = kFirstLast, .chr = {31, 32, 2, 3, 8, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pair keeps bit 7 on 96 pages", .board = 82, .chr8 = 12,
     .writes = {{0x7EF0, 0x82}, {0x7EF1, 0xFF}, {0x7EF2, 0xC8}},
     .prg = kFirstLast, .chr = {34, 35, 62, 63, 8, 5, 6, 7}, .nametables = kVertical},
    {.name = "swapped pair keeps bit 7 on 96 pages", .board = 82, .chr8 = 12,
     .writes = {{0x7EF6, 2}, {0x7EF0, 0x82}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 34, 35, 6, 7}, .nametables = kHorizontal},
    {.name = "program page wraps on 10 pages", .board = 82, .prg16 = 5, .writes = {{0x7EFA, 0xFF}},
     .prg = {3, 1, 8, 9}, .chr = kChr0, .nametables = kVertical},
    {.name = "pattern pages wrap on 96 pages", .board = 88, .chr8 = 12,
     .writes = {{0x8000, 0}, {0x8001, 0xFF}, {0x8000, 2}, {0x8001, 40}},
     .prg = kFirstLast, .chr = {62, 63, 2, 3, 8, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern pair wraps on 96 pages", .board = 91, .chr8 = 12, .writes = {{0x6000, 50}},
     .prg = {14, 15, 14, 15}, .chr = {4, 5, 2, 3, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "pattern pair wraps on 24 pages", .board = 95, .chr8 = 3,
     .writes = {{0x8000, 0}, {0x8001, 0x1F}},
     .prg = kFirstLast, .chr = {6, 7, 2, 3, 4, 5, 6, 7}, .nametables = kScreenA},
    {.name = "pattern half wraps on 96 pages", .board = 151, .chr8 = 12, .writes = {{0xE000, 30}},
     .prg = kFirstLast, .chr = {24, 25, 26, 27, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern pages wrap on 96 pages", .board = 193, .chr8 = 12,
     .writes = {{0x6000, 0xFC}, {0x6001, 200}},
     .prg = {12, 13, 14, 15}, .chr = {60, 61, 62, 63, 8, 9, 6, 7}, .nametables = kHorizontal},
    {.name = "pattern page wraps on 96 pages", .board = 222, .chr8 = 12, .writes = {{0xB000, 200}},
     .prg = kFirstLast, .chr = {8, 1, 2, 3, 4, 5, 6, 7}, .nametables = kVertical},
    {.name = "pattern pair wraps on 96 pages", .board = 246, .chr8 = 12, .writes = {{0x6004, 100}},
     .prg = kFirstLast, .chr = {8, 9, Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)},
     .nametables = kHorizontal},
};
// clang-format on

}  // namespace

// The carried state has to be cleared before a case's earlier_run and not between earlier_run and
// writes, or the "kept from the previous run" rows would lose what they test. As an example of a
// row, board 82 with 12 units of pattern ROM has 96 pages: 0x82 to $7EF0 is 130, and 130 mod 96 =
// 34, so slots 0 and 1 hold 34 and 35. Code that dropped bit 7 first would give 2 and 3, and on a
// 128-page image both ways would agree on 2.
BOARD_CASES_FRESH(RegisterBoards, kRegisterCases, ClearCarriedState);

namespace {

// The real image: at each vertical blank, the pattern page in slot 1 (which holds the tiles
// its screen is drawn with) and a digest of the picture drawn while that page stood.
int g_page_before = -1;
// Maps a page number to the digests of the pictures drawn with it. WatchSlot1 fills it during the
// run and the test reads it afterwards; it lives at file scope because the hook takes no arguments
// and so has no other way to hand back results. Being a set, the value does not grow when the same
// picture is drawn again: fifteen equal frames leave one digest, so a size of 2 or more means that
// the picture changed while the page number did not.
std::map<int, std::set<uint64_t>> g_pictures;

// Folds a whole frame into 64 bits with the xor-then-multiply step of FNV-1a, taking a 16-bit
// pixel at a time instead of a byte, so the results are not comparable with those of a bytewise
// FNV-1a. They only need to agree with each other within one run, as no digest is stored or
// written into an expectation. The pointer must lead to at least 256 * 240 readable pixels;
// neither null nor size is checked.
uint64_t Digest(const uint16_t *frame) {
    // The start value must not be 0: from 0, a pixel of value 0 gives (0 ^ 0) * m = 0, so a
    // leading run of such pixels would not stir the hash at all. It may otherwise be changed
    // freely, since every digest that gets compared comes from this same function.
    uint64_t hash = 1469598103934665603u;
    // The order matters, so the same pixels in other places give another digest, apart from chance
    // collisions. Unsigned overflow simply wraps modulo 2^64. Because the multiplier is odd, each
    // step maps different hashes to different hashes for the same pixel, so two frames that differ
    // in exactly one of the 61440 pixels can never share a digest. An even multiplier would lose
    // that property and push information out of the top.
    for (int i = 0; i < 256 * 240; ++i) hash = (hash ^ frame[i]) * 1099511628211u;
    // All 64 bits are kept as the key in the sets. Shortening the value would make it likelier
    // that two different pictures count as one, which the test would then report as two pages
    // showing the same picture.
    return hash;
}

// Counts the pixels that differ from the top left one, which stands in for the background;
// brightness plays no part. A frame of a single colour gives 0 whatever that colour is, so the
// caller need not know the background value. The exact count depends on which colour happens to be
// in the corner, so only the difference between zero and more than zero is a sound thing to test.
// The size of the frame is assumed as in Digest.
int LitPixels(const uint16_t *frame) {
    int lit = 0;
    // The comparison adds 1 or 0. Pixel 0 is compared with itself and adds nothing, so the largest
    // possible result is 61439.
    for (int i = 0; i < 256 * 240; ++i) lit += frame[i] != frame[0];
    return lit;
}

// Called at each vertical blank. It compares the page now in slot 1 with the one seen at the blank
// before, files the picture under that page if they agree, and then remembers the page for the
// next call. When the page goes from 3 to 4, the first call that sees 4 still has 3 in
// g_page_before and files nothing, because part of that frame may have been drawn with page 3; the
// next call files the first picture for 4. Frames of a single colour are left out too, so a blank
// screen during start-up is not taken for the picture of a page.
void WatchSlot1() {
    // Slot 1 is the second 1 KB of pattern memory, the one that board 22 sets through $B001; the
    // table's case with all eight registers shows 4 written there giving page 2. The page is read
    // once into a local so that the comparison, the map key and the remembered value all use the
    // same number.
    int page = PatternPages()[1];
    // A picture counts only when the page stood for the whole frame.
    if (page == g_page_before && LitPixels(Headless.frame) > 0)
        g_pictures[page].insert(Digest(Headless.frame));
    // This must run on every call, also when the picture was not counted. Inside the condition it
    // would never run: g_page_before would stay at -1, no page would ever equal it, and g_pictures
    // would stay empty. It must also come after the comparison, since ahead of it the page would
    // be compared with itself and the frames in which the page changes would be counted.
    g_page_before = page;
}

// The image steps a 1 KB pattern register at $B001 every eight frames and shows that page's
// own number. This board takes $B001 as a whole register seen through v >> 1 (the image's
// second nibble register, $B003, is not decoded), so the pages are 0-7, each for 16 frames.
TEST(RegisterBoards, RealImageShowsEachPatternPageItSelects) {
    // This names the same relative path as the load further down, so the two have to be changed
    // together. It comes before any global state is touched.
    OMBRIX_NEED_ROMS("mappers/mapper22_chr_banking.nes");
    // No page has the number -1, so the first vertical blank can never match and its frame is not
    // counted; nothing is known yet about the page that stood while it was drawn. The assignment
    // is needed besides the initializer because the variable keeps its last value if the test is
    // run again in the same process.
    g_page_before = -1;
    // Entries from an earlier run in the same process would hide a failure: a page that no longer
    // appears would still be found in the map and the comparison with pages 0-7 would pass.
    g_pictures.clear();
    // The reset stands before the fields of Headless are filled in, so that it cannot undo the
    // frame count and the hook set below.
    Headless_Reset();
    Headless_InitPalette();
    // The pages take 8 * 16 = 128 frames for one round, so 300 frames hold two rounds (256) and
    // leave 44 for start-up. The second round is worth its time: each page then comes back after
    // the others have been selected, and its picture must still have the digest it had the first
    // time. With fewer than 128 frames the list of pages could not be complete.
    Headless.frames_wanted = 300;
    // The hook has to be in place before Ombrix_Main, since all results are gathered while that
    // call runs. Without it g_pictures stays empty and the test fails at the comparison of the
    // page set.
    Headless.on_vblank = WatchSlot1;
    // An assertion that ends the test is used because running without a loaded image would make
    // all later results meaningless; 0 means success. The string returned by RomPath is a
    // temporary, but it lives until the end of the full expression, so the pointer from c_str() is
    // valid for the whole of the load call. It must not be kept in a variable for use in a later
    // statement.
    ASSERT_EQ(Ombrix_Load(RomPath("mappers/mapper22_chr_banking.nes").c_str()), 0);
    // Confirms that the image really selects board 22. The expected pages hold only for that
    // board's v >> 1 rule, so with another board the failures below would point at the wrong
    // cause.
    ASSERT_EQ(MapperNo, 22);
    // The checks depend on this call returning once the wanted frames have been run. Until then
    // control comes back to this file only through WatchSlot1, which does all the collecting.
    Ombrix_Main();
    // The host is global and outlives this test, so it is reset again to keep the hook and the
    // frame limit from reaching the next one. This can happen ahead of the checks because they
    // read only g_pictures and never the frame buffer.
    Headless_Reset();

    // The page numbers are collected into a set of their own so that one comparison covers missing
    // and unexpected pages alike, and a failure prints both whole sets.
    std::set<int> pages;
    // The union of the digests of all pages. A picture shared by two pages goes in only once,
    // which is what makes the final size comparison work: if pages 3 and 4 looked the same and all
    // else were right, this would hold 7 digests against 8 pages.
    std::set<uint64_t> all;
    // WatchSlot1 creates an entry only when it inserts a digest, so no set here is empty and the
    // size check in the loop can fail only through two or more different pictures. If nothing was
    // recorded at all, the loop body does not run and reports nothing; the comparison after the
    // loop catches that.
    for (const auto &[page, digests] : g_pictures) {
        pages.insert(page);
        // Every frame with the same page shows the same picture...
        EXPECT_EQ(digests.size(), 1u) << "page " << page;
        // All digests of a page go in, even when it has more than one. One page with two pictures
        // therefore also upsets the last check, with 9 digests against 8 pages, so the failure
        // inside the loop is the one to look at first.
        all.insert(digests.begin(), digests.end());
    }
    // The set has to match exactly. A board that used the value unshifted would show pages up to
    // 15 here, and one that ignored $B001 would leave a single page. This is also the check that
    // fails when no picture was recorded, because the size comparison below would then hold as 0
    // against 0.
    EXPECT_EQ(pages, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // ...and no two pages show the same one.
    EXPECT_EQ(all.size(), pages.size());
}

}  // namespace
