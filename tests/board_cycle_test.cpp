// The cycle-counting boards 6, 16, 17, 18, 43, 65, 69, 105 and 183: layouts after writes,
// their timers line by line, one through the running loop.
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
#include "mapper/105.h"
#include "mapper/16.h"
#include "mapper/18.h"
#include "mapper/43.h"
#include "mapper/6.h"
#include "mapper/65.h"
#include "mapper/69.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/counting_boards_start.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Board 6's board-RAM slots read as -1 here (neither pattern ROM nor PPU memory); which bank
// of the board RAM they show is checked by pointer below.
const Pages kBoardRam = {-1, -1, -1, -1, -1, -1, -1, -1};

// Takes base by value, so the shared kRamPattern default is never altered and one changed slot
// leaves the other seven as they were. Slot(3, 0x21) is the RAM layout with page $21 in its fourth
// entry. The index is not checked and must stay within 0 to 7.
Pages Slot(int slot, int page, Pages base = kRamPattern) {
    base[slot] = page;
    return base;
}

// The prg lists hold 8 KB page numbers for $8000, $A000, $C000 and $E000, the chr lists 1 KB pages
// for the eight pattern slots. Rows without prg16 run on eight 16 KB banks, hence the last pages
// 14 and 15. For board 6, value $1D shifted right by two is bank 7, so pages 14 and 15; $0C is
// bank 3, which on a three-bank image wraps to bank 0. Designated initializers must follow the
// field order of BoardCase, so a new row has to keep that order.
const BoardCase kCycleCases[] = {
    // Board 6: the latch picks the 16 KB bank and an 8 KB bank of board RAM.
    {.name = "power on", .board = 6, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "power on small image wraps fixed pages",
     .board = 6,
     .prg16 = 3,
     .chr8 = 0,
     .prg = {0, 1, 2, 3},
     .chr = kBoardRam,
     .nametables = kHorizontal},
    {.name = "latch bank 7",
     .board = 6,
     .writes = {{0x8000, 0x1D}},
     .prg = {14, 15, 14, 15},
     .chr = kBoardRam,
     .nametables = kHorizontal},
    {.name = "latch any address",
     .board = 6,
     .writes = {{0xF123, 0x08}},
     .prg = {4, 5, 14, 15},
     .chr = kBoardRam,
     .nametables = kHorizontal},
    {.name = "latch low bits only pick pattern",
     .board = 6,
     .writes = {{0x8000, 0x03}},
     .prg = {0, 1, 14, 15},
     .chr = kBoardRam,
     .nametables = kHorizontal},
    {.name = "latch wraps on odd image",
     .board = 6,
     .prg16 = 3,
     .writes = {{0x8000, 0x0C}},
     .prg = {0, 1, 2, 3},
     .chr = kBoardRam,
     .nametables = kHorizontal},
    {.name = "42FE bit 4 second screen",
     .board = 6,
     .writes = {{0x42FE, 0x10}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenB},
    {.name = "42FE bit 4 clear first screen",
     .board = 6,
     .writes = {{0x42FE, 0xEF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "42FF vertical then horizontal",
     .board = 6,
     .writes = {{0x42FF, 0x00}, {0x42FF, 0x10}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "42FF vertical",
     .board = 6,
     .writes = {{0x42FF, 0xEF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "timer registers leave banks",
     .board = 6,
     .writes = {{0x4501, 1}, {0x4502, 0xFF}, {0x4503, 0xFF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 16: registers by (address AND $0F) in $6000-$FFFF; slots unmapped at power-on.
    {.name = "power on",
     .board = 16,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "slot 3",
     .board = 16,
     .writes = {{0x8003, 0x21}},
     .prg = kFirstLast,
     .chr = Slot(3, 0x21),
     .nametables = kHorizontal},
    {.name = "slot 7 wraps",
     .board = 16,
     .writes = {{0x8007, 0x85}},
     .prg = kFirstLast,
     .chr = Slot(7, 5),
     .nametables = kHorizontal},
    {.name = "prg bank 3",
     .board = 16,
     .writes = {{0x8008, 3}},
     .prg = {6, 7, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg bank bit 7 dropped",
     .board = 16,
     .writes = {{0x8008, 0x83}},
     .prg = {6, 7, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg bank wraps",
     .board = 16,
     .writes = {{0x8008, 0xFF}},
     .prg = {14, 15, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg odd image",
     .board = 16,
     .prg16 = 3,
     .writes = {{0x8008, 4}},
     .prg = {2, 3, 4, 5},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "alias FFF8",
     .board = 16,
     .writes = {{0xFFF8, 1}},
     .prg = {2, 3, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "6008 without battery",
     .board = 16,
     .writes = {{0x6008, 2}},
     .prg = {4, 5, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "6008 with battery ignored",
     .board = 16,
     .flags6 = 2,
     .writes = {{0x6008, 2}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "mirroring 0 vertical",
     .board = 16,
     .writes = {{0x8009, 0}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kVertical},
    {.name = "mirroring 1 horizontal",
     .board = 16,
     .flags6 = 1,
     .writes = {{0x8009, 0xFD}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "mirroring 2 first screen",
     .board = 16,
     .writes = {{0x8009, 2}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kScreenA},
    {.name = "mirroring 3 second screen",
     .board = 16,
     .writes = {{0x8009, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "no pattern ROM slot write kept RAM",
     .board = 16,
     .chr8 = 0,
     .writes = {{0x8000, 5}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "undecoded D to F",
     .board = 16,
     .writes = {{0x800D, 9}, {0x800E, 9}, {0x800F, 9}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 17: exact $4xxx addresses.
    {.name = "power on", .board = 17, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "four windows",
     .board = 17,
     .writes = {{0x4504, 9}, {0x4505, 10}, {0x4506, 11}, {0x4507, 0x13}},
     .prg = {9, 10, 11, 3},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "slots wrap",
     .board = 17,
     .writes = {{0x4510, 0x85}, {0x4517, 0x7F}},
     .prg = kFirstLast,
     .chr = {5, 1, 2, 3, 4, 5, 6, 0x7F},
     .nametables = kHorizontal},
    {.name = "mirroring",
     .board = 17,
     .writes = {{0x42FE, 0x10}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenB},
    {.name = "mirroring 42FF",
     .board = 17,
     .writes = {{0x42FF, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "no pattern ROM",
     .board = 17,
     .chr8 = 0,
     .writes = {{0x4510, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "neighbours undecoded",
     .board = 17,
     .writes = {{0x4503 + 0x100, 5}, {0x4508, 5}, {0x4518, 5}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 18: registers in 4-bit halves on exact addresses.
    {.name = "power on",
     .board = 18,
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg halves",
     .board = 18,
     .prg16 = 16,
     .writes = {{0x8000, 3}, {0x8001, 1}},
     .prg = {0x13, 1, 30, 31},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg halves keep the other",
     .board = 18,
     .prg16 = 16,
     .writes = {{0x8001, 1}, {0x8000, 3}, {0x8000, 0xF4}},
     .prg = {0x14, 1, 30, 31},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg A000 C000",
     .board = 18,
     .writes = {{0x8002, 5}, {0x9000, 6}, {0x9001, 0}},
     .prg = {0, 5, 6, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg 9002 undecoded",
     .board = 18,
     .writes = {{0x9002, 5}, {0x8004, 5}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "prg wraps without 8 bit cut",
     .board = 18,
     .writes = {{0x8000, 0xF}, {0x8001, 0xF}},
     .prg = {15, 1, 14, 15},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "slot 0 page 25",
     .board = 18,
     .writes = {{0xA000, 5}, {0xA001, 2}},
     .prg = kFirstLast,
     .chr = Slot(0, 0x25),
     .nametables = kHorizontal},
    {.name = "slot 7 page 7F",
     .board = 18,
     .writes = {{0xD002, 0xF}, {0xD003, 7}},
     .prg = kFirstLast,
     .chr = Slot(7, 0x7F),
     .nametables = kHorizontal},
    {.name = "slots 1 to 6",
     .board = 18,
     .writes = {{0xA002, 1}, {0xB000, 2}, {0xB002, 3}, {0xC000, 4}, {0xC002, 5}, {0xD000, 6}},
     .prg = kFirstLast,
     .chr = {Ram(0), 1, 2, 3, 4, 5, 6, Ram(7)},
     .nametables = kHorizontal},
    {.name = "mirroring 0 1 2",
     .board = 18,
     .writes = {{0xF002, 1}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kVertical},
    {.name = "mirroring 2 first screen",
     .board = 18,
     .writes = {{0xF002, 2}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kScreenA},
    {.name = "mirroring 0 horizontal",
     .board = 18,
     .flags6 = 1,
     .writes = {{0xF002, 0}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "mirroring 3 no change",
     .board = 18,
     .flags6 = 1,
     .writes = {{0xF002, 3}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kVertical},

    // Board 43: fixed pages 1, 0, 4, 9 and a page at $C000 by value AND 7.
    {.name = "power on", .board = 43, .prg = {1, 0, 4, 9}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "small image wraps fixed pages",
     .board = 43,
     .prg16 = 2,
     .prg = {1, 0, 0, 1},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4022 value 1",
     .board = 43,
     .writes = {{0x4022, 1}},
     .prg = {1, 0, 3, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4022 value 5",
     .board = 43,
     .writes = {{0x4022, 5}},
     .prg = {1, 0, 7, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4122 value 6",
     .board = 43,
     .writes = {{0x4122, 6}},
     .prg = {1, 0, 5, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4F22 value 0F",
     .board = 43,
     .writes = {{0x4F22, 0x0F}},
     .prg = {1, 0, 6, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "values 0 2 3 4 page 4",
     .board = 43,
     .writes = {{0x4022, 5}, {0x4022, 0}, {0x4022, 5}, {0x4022, 2}, {0x4022, 5}, {0x4022, 3}},
     .prg = {1, 0, 4, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "4023 4032 5022 undecoded",
     .board = 43,
     .writes = {{0x4023, 5}, {0x4032, 5}, {0x5022, 5}, {0x8022, 5}},
     .prg = {1, 0, 4, 9},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "small image 4022 wraps",
     .board = 43,
     .prg16 = 2,
     .writes = {{0x4022, 5}},
     .prg = {1, 0, 3, 1},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 65: exact addresses.
    {.name = "power on", .board = 65, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "three windows",
     .board = 65,
     .writes = {{0x8000, 3}, {0xA000, 4}, {0xC000, 0x25}},
     .prg = {3, 4, 5, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "windows exact",
     .board = 65,
     .writes = {{0x8001, 3}, {0xA004, 4}, {0xC0FF, 5}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring bit 6 set vertical",
     .board = 65,
     .writes = {{0x9000, 0x40}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring bit 6 clear horizontal",
     .board = 65,
     .flags6 = 1,
     .writes = {{0x9000, 0xBF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "slots",
     .board = 65,
     .writes = {{0xB003, 0x44}, {0xB007, 0x80}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 0x44, 4, 5, 6, 0},
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 65,
     .chr8 = 0,
     .writes = {{0xB003, 0x44}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},

    // Board 69: command at $8000, parameter at $A000.
    {.name = "power on", .board = 69, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "commands 9 10 11",
     .board = 69,
     .writes = {{0x8000, 9}, {0xA000, 6}, {0x8000, 10}, {0xA000, 7}, {0x8000, 11}, {0xA000, 0x18}},
     .prg = {6, 7, 8, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "command high bits dropped",
     .board = 69,
     .writes = {{0x8000, 0xF9}, {0xA000, 5}},
     .prg = {5, 1, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "command 2 slot",
     .board = 69,
     .writes = {{0x8000, 2}, {0xA000, 0x33}},
     .prg = kFirstLast,
     .chr = {0, 1, 0x33, 3, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "command 8 nothing",
     .board = 69,
     .writes = {{0x8000, 8}, {0xA000, 0xFF}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring 0",
     .board = 69,
     .writes = {{0x8000, 12}, {0xA000, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring 2",
     .board = 69,
     .writes = {{0x8000, 12}, {0xA000, 2}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "mirroring 3",
     .board = 69,
     .writes = {{0x8000, 12}, {0xA000, 3}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenB},
    {.name = "mirroring 1",
     .board = 69,
     .flags6 = 1,
     .writes = {{0x8000, 12}, {0xA000, 1}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "exact addresses",
     .board = 69,
     .writes = {{0x8001, 9}, {0x8000, 9}, {0xA001, 5}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "command kept from earlier run",
     .board = 69,
     .earlier_run = {{0x8000, 10}},
     .writes = {{0xA000, 5}},
     .prg = {0, 5, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},

    // Board 105: serial registers; no bank changes on the first two writes.
    {.name = "power on",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "first two writes change nothing",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = {{0xA000, 0}, {0xA000, 1}},
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "reg 1 first 128K bank 1",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Serial(0xA000, 0x02),
     .prg = {4, 5, 6, 7},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "reg 0 and 1 second 128K 32K",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Then({Serial(0x8000, 0x00), Serial(0xA000, 0x08), Serial(0xE000, 0x06)}),
     .prg = {28, 29, 30, 31},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "16K fixed first",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Then({Serial(0x8000, 0x08), Serial(0xA000, 0x08), Serial(0xE000, 0x03)}),
     .prg = {16, 17, 22, 23},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "16K fixed last",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Then({Serial(0xA000, 0x08), Serial(0xE000, 0x05)}),
     .prg = {26, 27, 30, 31},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "reset bit sets reg 0 bits 2 3",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Then({Serial(0x8000, 0x00), Serial(0xA000, 0x08), {{0x8000, 0x80}}}),
     .prg = {16, 17, 30, 31},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "reset bit to reg 1 leaves reg 0",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Then({Serial(0x8000, 0x00), Serial(0xA000, 0x08), {{0xA000, 0x80}}}),
     .prg = {16, 17, 18, 19},
     .chr = kRamPattern,
     .nametables = kScreenB},
    {.name = "mirroring 1 first screen",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Serial(0x8000, 0x01),
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kScreenA},
    {.name = "mirroring 2 vertical",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .writes = Serial(0x8000, 0x02),
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kVertical},
    {.name = "mirroring 3 horizontal",
     .board = 105,
     .prg16 = 16,
     .chr8 = 0,
     .flags6 = 1,
     .writes = Serial(0x8000, 0x03),
     .prg = {0, 1, 2, 3},
     .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "odd image wraps",
     .board = 105,
     .prg16 = 3,
     .chr8 = 0,
     .writes = Serial(0xA000, 0x02),
     .prg = {4, 5, 0, 1},
     .chr = kRamPattern,
     .nametables = kScreenB},

    // Board 183: exact addresses, pattern slots in 4-bit halves.
    {.name = "power on", .board = 183, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "three windows",
     .board = 183,
     .writes = {{0x8800, 3}, {0xA800, 4}, {0xA000, 0x25}},
     .prg = {3, 4, 5, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "slot 7 page 25",
     .board = 183,
     .writes = {{0xE008, 0x05}, {0xE00C, 0x02}},
     .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 4, 5, 6, 0x25},
     .nametables = kHorizontal},
    {.name = "halves keep power on register",
     .board = 183,
     .writes = {{0xB004, 0x01}, {0xC008, 0x0A}},
     .prg = kFirstLast,
     .chr = {0x10, 1, 2, 0x0A, 4, 5, 6, 7},
     .nametables = kHorizontal},
    {.name = "mirroring 0 vertical",
     .board = 183,
     .writes = {{0x9800, 0}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "mirroring 1 horizontal",
     .board = 183,
     .flags6 = 1,
     .writes = {{0x9800, 1}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring 2 second screen",
     .board = 183,
     .writes = {{0x9800, 2}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenB},
    {.name = "mirroring 3 first screen",
     .board = 183,
     .writes = {{0x9800, 3}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kScreenA},
    {.name = "mirroring 4 no change",
     .board = 183,
     .writes = {{0x9800, 0}, {0x9800, 4}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kVertical},
    {.name = "9008 value 1 restores banks",
     .board = 183,
     .writes = {{0x8800, 3}, {0xB000, 0x0A}, {0x9008, 1}},
     .prg = kFirstLast,
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "9008 value 2 nothing",
     .board = 183,
     .writes = {{0x8800, 3}, {0x9008, 2}},
     .prg = {3, 1, 14, 15},
     .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "no pattern ROM",
     .board = 183,
     .chr8 = 0,
     .writes = {{0xE008, 5}},
     .prg = kFirstLast,
     .chr = kRamPattern,
     .nametables = kHorizontal},
};

BOARD_CASES(CycleBoards, kCycleCases);

// Address of one 1 KB slot inside an 8 KB bank of the board RAM: bank 2, slot 1 is offset $4000 +
// $400 = $4400. Nothing is range-checked; the callers pass banks 0 to 3 and slots 0 to 7.
uint8_t *Board6Bank(int bank, int slot) { return Map6_Chr_Ram + bank * 0x2000 + slot * 0x400; }

// Compares bank pointers instead of page numbers, because the layout table can only say -1 for
// board RAM and so cannot tell its four banks apart.
TEST(Board6, PatternSlotsOnBoardRamWhateverTheImage) {
    // Both image kinds are needed: they differ at power-on but must agree after the first latch
    // write.
    for (uint8_t chr8 : {0, 16}) {
        SCOPED_TRACE(chr8 ? "with pattern ROM" : "without pattern ROM");
        ASSERT_EQ(LoadImage(MakeBoardImage(6, 8, chr8)), 0);
        // Before any write, an image with pattern ROM shows the first 8 KB of it, while one
        // without shows board RAM bank 0.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(PPUBANK[i], chr8 ? VROM + i * 0x400 : Board6Bank(0, i))
                << "power-on slot " << i;
        // Only the low two bits choose the RAM bank: $02 gives bank 2, $07 bank 3 and $FD bank 1.
        // The upper bits are set in two of the values to show that they do not leak into the
        // choice. With pattern ROM present, the first of these writes also moves the slots off
        // VROM.
        for (int v : {0x02, 0x07, 0xFD}) {
            K6502_Write(0x8000, static_cast<uint8_t>(v));
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(PPUBANK[i], Board6Bank(v & 3, i)) << "value " << v;
        }
    }
}

// Follows one byte from the PPU data port into the board RAM, then loads the same image again to
// show that loading does not clear that RAM.
TEST(Board6, PatternRamTakesPpuWritesAndKeepsThemOverAReset) {
    std::vector<uint8_t> image = MakeBoardImage(6, 8, 0);
    ASSERT_EQ(LoadImage(image), 0);
    K6502_Write(0x8000, 2);  // bank 2
    // $2006 takes the high byte first, so the two writes form PPU address $0410. That is slot 1,
    // offset $10, and with bank 2 selected the byte lands at $4000 + $410 = $4410 of the board
    // RAM.
    K6502_Write(0x2006, 0x04);
    K6502_Write(0x2006, 0x10);
    K6502_Write(0x2007, 0x5A);
    EXPECT_EQ(Map6_Chr_Ram[2 * 0x2000 + 0x410], 0x5A);
    // This second load is the reset under test; the expectation after it would fail if loading
    // wiped or refilled the board RAM.
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(Map6_Chr_Ram[2 * 0x2000 + 0x410], 0x5A);
}

// The test image can be read back as page numbers: a byte from 8 KB page n reads as n. The
// expected 2 and 8 are therefore pages, and the pointer and ROM comparisons pin the exact offset
// as well.
TEST(Board43, SramBankIsProgramPage2AndFiveThousandReadsRom) {
    ASSERT_EQ(LoadImage(MakeBoardImage(43, 8, 16)), 0);
    // A pointer comparison proves that the window at $6000 is the ROM page itself and not a copy
    // with the same contents.
    EXPECT_EQ(SRAMBANK, ROM + 2 * 0x2000);
    EXPECT_EQ(K6502_Read(0x6000), 2);
    // $5000-$5FFF: ROM offset $11000-$11FFF, the start of page 8.
    EXPECT_EQ(K6502_Read(0x5000), ROM[0x11000]);
    // $5000 plus $C000 is offset $11000, and $11000 divided by $2000 gives page 8. Both ends of
    // the 4 KB window are read, so a window that is too short or that runs into page 9 would show.
    EXPECT_EQ(K6502_Read(0x5000), 8);
    EXPECT_EQ(K6502_Read(0x5FFF), 8);
    // Just below the window, and at $4020, a read gives back the high byte of its own address, $4F
    // and $40. This marks where the ROM window begins.
    EXPECT_EQ(K6502_Read(0x4FFF), 0x4F);
    EXPECT_EQ(K6502_Read(0x4020), 0x40);
    // An image of 32 KB reads offset $11000 mod $8000 = $1000, in page 0.
    ASSERT_EQ(LoadImage(MakeBoardImage(43, 2, 1)), 0);
    // The wrap is taken on the whole offset: $5800 maps to $11800, which modulo $8000 is $1800 and
    // still in page 0. Page 2 for $6000 exists in this four-page image, so it needs no wrap.
    EXPECT_EQ(K6502_Read(0x5000), ROM[0x1000]);
    EXPECT_EQ(K6502_Read(0x5800), 0);
    EXPECT_EQ(K6502_Read(0x6000), 2);
}

// --- Timers, line by line. ---

// Runs `calls` scanline hooks from line 0 on, with writes before the call they are listed for
// (by call number); returns the calls that asked for an interrupt.
std::vector<int> RequestCalls(const std::vector<LineWrite> &writes, int calls) {
    // The line field of each write is compared with the running call number, not with the
    // scanline, so it may exceed 262 for a write in a later frame. Writes that share a number are
    // made in list order, which matters for boards with a command and a parameter port. The timer
    // is not reset here: it starts from whatever the last load and earlier writes left behind.
    std::vector<int> requests;
    for (int n = 0; n < calls; ++n) {
        PPU_Scanline = static_cast<uint16_t>(n % 263);
        for (const LineWrite &w : writes)
            if (w.line == n) K6502_Write(w.addr, w.value);
        // The hook signals a request by setting IRQ_State to 0, and nothing in this loop
        // acknowledges it. Without setting it back to 1 before each call, one request would be
        // counted again on all later calls. It is set after the writes, so only a request made by
        // the hook itself is recorded.
        IRQ_State = 1;
        MapperHSync();
        if (IRQ_State == 0) requests.push_back(n);
    }
    return requests;
}

// An ASSERT inside a helper returns only from the helper. If loading fails, the test is marked as
// failed, but the caller carries on with whatever state is there. The function has to return void
// for ASSERT to compile.
void Load(int board, uint8_t prg16 = 8, uint8_t chr8 = 16) {
    ASSERT_EQ(LoadImage(MakeBoardImage(board, prg16, chr8)), 0);
}

// One timer scenario: load the board, make the writes at their calls, run the given number of
// calls and compare the complete list of requests. Because the whole list is compared, an extra or
// repeated request fails the case just like a missing one.
struct TimerCase {
    const char *name;
    int board;
    std::vector<LineWrite> writes;  // by line, from line 0
    int lines;
    std::vector<int> requests;
};

// A request falls on the line whose step would use up the count, so the last step need not fit
// exactly. For the full 16-bit latch on board 18, 65535 less 579 steps of 113 leaves 108; calls 0
// to 578 take those steps and call 579 asks. On board 17, $FF8E + 113 is exactly $FFFF and asks at
// once, which fixes the limit. An empty list means that no request may come at all, so those rows
// run well past the point where one would have come.
const TimerCase kTimerCases[] = {
    // 6: up 133 a line, asks past $FFFE and stays on from 0: again 493 lines later.
    {"b6_from_FF00_then_every_493",
     6,
     {{10, 0x4502, 0x00}, {10, 0x4503, 0xFF}},
     1100,
     {11, 11 + 493, 11 + 986}},
    {"b6_4501_stops", 6, {{10, 0x4502, 0x00}, {10, 0x4503, 0xFF}, {11, 0x4501, 0}}, 600, {}},
    // 16: latch 300 counts 300, 186, 72 and the third line asks and stops.
    {"b16_latch_300", 16, {{10, 0x800B, 0x2C}, {10, 0x800C, 0x01}, {10, 0x800A, 1}}, 600, {12}},
    {"b16_latch_114_asks_at_once", 16, {{10, 0x800B, 114}, {10, 0x800A, 1}}, 100, {10}},
    {"b16_disable_bit0", 16, {{10, 0x800B, 0x2C}, {10, 0x800C, 0x01}, {10, 0x800A, 0xFE}}, 100, {}},
    {"b16_enable_reloads",
     16,
     {{10, 0x800B, 0x2C}, {10, 0x800C, 0x01}, {10, 0x800A, 1}, {11, 0x800A, 1}},
     100,
     {13}},
    {"b16_through_6000", 16, {{10, 0x600B, 0x2C}, {10, 0x600C, 0x01}, {10, 0x600A, 1}}, 100, {12}},
    // 17: counter $FF00 reads $FF00, $FF71, $FFE2 and the third line asks and stops.
    {"b17_FF00", 17, {{10, 0x4502, 0x00}, {10, 0x4503, 0xFF}}, 600, {12}},
    {"b17_latch_low_byte", 17, {{10, 0x4502, 0x8E}, {10, 0x4503, 0xFF}}, 100, {10}},
    {"b17_4501_stops", 17, {{10, 0x4502, 0x00}, {10, 0x4503, 0xFF}, {11, 0x4501, 0}}, 100, {}},
    // 18: latch $0100 counts 256, 143, 30 and the third line asks.
    {"b18_latch_0100", 18, {{10, 0xE002, 1}, {10, 0xF000, 1}, {10, 0xF001, 1}}, 600, {12}},
    {"b18_F000_bit0_clear_zeroes",
     18,
     {{10, 0xE002, 1}, {10, 0xF000, 0}, {10, 0xF001, 1}},
     100,
     {10}},
    {"b18_full_16_bits",
     18,
     {{0, 0xE000, 0xF},
      {0, 0xE001, 0xF},
      {0, 0xE002, 0xF},
      {0, 0xE003, 0xF},
      {0, 0xF000, 1},
      {0, 0xF001, 1}},
     1000,
     {579}},
    {"b18_F001_disables",
     18,
     {{10, 0xE002, 1}, {10, 0xF000, 1}, {10, 0xF001, 1}, {11, 0xF001, 0}},
     100,
     {}},
    // 65: latch 200 counts 200, 87 and asks on the second line.
    {"b65_latch_200", 65, {{10, 0x9006, 200}, {10, 0x9004, 0}, {10, 0x9003, 0x80}}, 700, {11}},
    {"b65_7F_disables",
     65,
     {{10, 0x9006, 200}, {10, 0x9004, 0}, {10, 0x9003, 0x80}, {10, 0x9003, 0x7F}},
     100,
     {}},
    {"b65_rearm_counts_from_FFFF",
     65,
     {{0, 0x9006, 200}, {0, 0x9004, 0}, {0, 0x9003, 0x80}, {5, 0x9003, 0x80}},
     700,
     {1, 5 + 579}},
    {"b65_latch_high_byte", 65, {{0, 0x9005, 1}, {0, 0x9004, 0}, {0, 0x9003, 0x80}}, 100, {2}},
    // 69: counter 200 asks on the second line and every line after until disabled.
    {"b69_200_every_line",
     69,
     {{10, 0x8000, 14},
      {10, 0xA000, 200},
      {10, 0x8000, 15},
      {10, 0xA000, 0},
      {10, 0x8000, 13},
      {10, 0xA000, 1},
      {15, 0xA000, 0}},
     100,
     {11, 12, 13, 14}},
    {"b69_high_byte",
     69,
     {{0, 0x8000, 15}, {0, 0xA000, 1}, {0, 0x8000, 13}, {0, 0xA000, 0x81}, {4, 0xA000, 0}},
     100,
     {2, 3}},
    // 183: bit 1 of the enable, then as 69.
    {"b183_200_every_line",
     183,
     {{10, 0xF000, 200}, {10, 0xF004, 0}, {10, 0xF008, 2}, {15, 0xF008, 0xFD}},
     100,
     {11, 12, 13, 14}},
    {"b183_bit1_only", 183, {{10, 0xF000, 200}, {10, 0xF008, 1}}, 100, {}},
    {"b183_high_byte", 183, {{0, 0xF004, 1}, {0, 0xF008, 0xFF}, {4, 0xF008, 0}}, 100, {2, 3}},
};

// GoogleTest finds this overload through the namespace of TimerCase, so it must stay in the same
// namespace as the struct. Failures then show the row's name instead of a dump of its bytes.
void PrintTo(const TimerCase &c, std::ostream *os) { *os << c.name; }

// Holds no state of its own; the emulator's state is global, which is why the test body loads the
// board afresh for each row.
class CycleTimers : public testing::TestWithParam<TimerCase> {};

TEST_P(CycleTimers, RequestsOnTheseCalls) {
    const TimerCase &c = GetParam();
    // The load gives each row its starting banks, but some boards carry timer registers across a
    // load, so a row should write every timer register that its result depends on.
    Load(c.board);
    EXPECT_EQ(RequestCalls(c.writes, c.lines), c.requests);
}

// The row name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there and requires the names to be unique within the suite, so new rows must keep to
// that form.
INSTANTIATE_TEST_SUITE_P(Lines, CycleTimers, testing::ValuesIn(kTimerCases),
                         [](const testing::TestParamInfo<TimerCase> &row) {
                             return std::string(row.param.name);
                         });

TEST(Board16, TimerStopsAtZeroAndCountsEveryLineWhateverThePicture) {
    Load(16);
    PPU_R1 = 0;  // rendering off: cycle timers count anyway
    EXPECT_EQ(RequestLines({{250, 0x800B, 0x2C}, {250, 0x800C, 0x01}, {250, 0x800A, 1}}, 250, 20),
              std::vector<int>({252}));
    EXPECT_EQ(Map16_IRQ_Cnt, 0u);
    EXPECT_EQ(Map16_IRQ_Enable, 0);
}

// The counter starts without any write to the board, gains 114 a line and asks at each multiple of
// 4096. The expected calls are worked out from that rule instead of being listed.
TEST(Board43, RequestsAboutEvery36LinesFromResetCarryingTheRemainder) {
    Load(43);
    std::vector<int> calls = RequestCalls({}, 263 * 10);
    // The i-th request comes on the first call whose 114-cycle steps pass i x 4096.
    std::vector<int> expected;
    // Adding 113 before dividing by 114 rounds up to the number of steps needed, and the 1 comes
    // off because calls are numbered from 0. For i = 1, 4209 / 114 is 36, so call 35; for i = 2,
    // 8305 / 114 is 72, so call 71. The loop ends once 4096 x i exceeds the 299,820 cycles of ten
    // frames, after i = 73.
    for (int i = 1; 114 * 263 * 10 >= 4096 * i; ++i) expected.push_back((4096 * i + 113) / 114 - 1);
    // Only the full list proves that the remainder is carried. Restarting from zero would ask
    // every 36 calls, which agrees up to the 14th request and first differs at the 15th, on call
    // 539 instead of 538. The total would be 73 either way.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(calls.size(), 73u);
    EXPECT_EQ(calls[0], 35);
    EXPECT_EQ(calls[1], 71);
}

TEST(Board43, DisableClearsAndReenableRestartsFromZero) {
    Load(43);
    // Twenty lines make 2280 cycles, so nothing is due before the timer is turned off at call 20.
    // If that count were kept, the request would come 15 calls after re-enabling, on call 45; a
    // start from zero puts it on call 65.
    EXPECT_EQ(RequestCalls({{20, 0x8122, 0}, {30, 0x8122, 3}}, 100), std::vector<int>({30 + 35}));
    // A fresh load puts the counter back to zero, so the untouched timer must ask on call 35
    // again. That makes any effect of the write to the neighbouring address visible.
    Load(43);
    EXPECT_EQ(RequestCalls({{0, 0x8123, 0}}, 40), std::vector<int>({35}));  // not the register
}

TEST(Board65, CounterHoldsFFFFAfterExpiryUntilReloaded) {
    Load(65);
    // The returned list is not needed: the request comes on call 1, and the remaining 48 calls are
    // there to show that the expired counter stays put.
    RequestCalls({{0, 0x9006, 200}, {0, 0x9004, 0}, {0, 0x9003, 0x80}}, 50);
    EXPECT_EQ(Map65_IRQ_Cnt, 0xFFFFu);
    EXPECT_EQ(Map65_IRQ_Enable, 0);
    // The value written does not matter; the write itself copies the latch into the counter, so
    // writing 0 gives 200. The enable is not touched here.
    K6502_Write(0x9004, 0);
    EXPECT_EQ(Map65_IRQ_Cnt, 200u);
}

// The timer is armed before the second load and no write follows it, so a request can come only if
// latch, counter and enable all outlive loading. From 200, call 0 leaves 87 and call 1 asks.
TEST(Board65, TimerKeptFromAnEarlierRun) {
    std::vector<uint8_t> image = MakeBoardImage(65, 8, 16);
    ASSERT_EQ(LoadImage(image), 0);
    K6502_Write(0x9006, 200);
    K6502_Write(0x9004, 0);
    K6502_Write(0x9003, 0x80);
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(RequestCalls({}, 10), std::vector<int>({1}));
}

// Same idea as for board 65, with a counter that runs upwards: $FF00 becomes $FF85 on call 0 and
// passes the top on call 1. The next request would be 493 calls later, so ten calls show just one.
TEST(Board6, TimerKeptFromAnEarlierRun) {
    std::vector<uint8_t> image = MakeBoardImage(6, 8, 16);
    ASSERT_EQ(LoadImage(image), 0);
    K6502_Write(0x4502, 0x00);
    K6502_Write(0x4503, 0xFF);
    ASSERT_EQ(LoadImage(image), 0);
    EXPECT_EQ(Map6_IRQ_Cnt, 0xFF00u);
    EXPECT_EQ(RequestCalls({}, 10), std::vector<int>({1}));
}

// The addresses $E000 to $E003 receive the digits 0, 3, 6 and 9, lowest half first, giving $9630.
// All four digits differ, so a swapped order would show, and the $F0 in each value shows that the
// upper four bits are dropped.
TEST(Board18, HalvesBuildTheLatch) {
    Load(18);
    for (uint16_t a = 0xE000; a <= 0xE003; ++a)
        K6502_Write(a, static_cast<uint8_t>(0xF0 | (a & 3) * 3));
    EXPECT_EQ(Map18_IRQ_Latch, 0x9630);
    // Replacing a single digit must leave the other three alone: $9630 becomes $96A0.
    K6502_Write(0xE001, 0x0A);
    EXPECT_EQ(Map18_IRQ_Latch, 0x96A0);
}

// A counter that has run out stays at zero and keeps asking while it is enabled, unlike the boards
// that switch themselves off. At most one request can be seen per line, because the flag is looked
// at once after each hook.
TEST(Board69, TwoRequestsPerLineAreNotMadeButEveryLineAsks) {
    Load(69);
    PPU_R1 = 0;
    // Command 14 sets the low byte of the counter to 1 and command 13 enables it. With so small a
    // count the first line already asks, so no line is missing from the expected total.
    std::vector<LineWrite> arm = {{0, 0x8000, 14}, {0, 0xA000, 1}, {0, 0x8000, 13}, {0, 0xA000, 1}};
    std::vector<int> lines = RequestLines(arm, 0, 263 * 2);
    EXPECT_EQ(lines.size(), 263u * 2);  // from the first line on, every line of two frames
    EXPECT_EQ(Map69_IRQ_Cnt, 0u);
}

// Board 105: the init sequence counted in writes, and the frame timer against its masked test.
TEST(Board105, ThirdWriteAppliesBanksAndStartsTheTimer) {
    // Sixteen 16 KB banks and no pattern ROM, the same image shape that most board 105 rows of the
    // layout table use.
    Load(105, 16, 0);
    // These writes count towards the start-up sequence and also put bits into the serial
    // collector. The sequence counter stops at 2, and the next write then takes effect on the
    // banks and the timer.
    K6502_Write(0xA000, 0);
    K6502_Write(0xA000, 0);
    EXPECT_EQ(Map105_Init_State, 2);
    EXPECT_EQ(Map105_IRQ_Enable, 0);
    K6502_Write(0xC000, 1);  // the third write: banks and timer control, whatever it carries
    EXPECT_EQ(Map105_IRQ_Enable, 1);
    EXPECT_EQ(Map105_Init_State, 2);
    // Register 1 bit 4 holds the timer at 0 (after a reset of the half-filled collector).
    K6502_Write(0xA000, 0x80);
    // Serial feeds the register one bit per write. The three writes above left the collector part
    // full, so without the reset the fourth and fifth bits would come from these writes and the
    // register would end up with another value.
    for (const Poke &w : Serial(0xA000, 0x10)) K6502_Write(w.addr, w.value);
    EXPECT_EQ(Map105_Reg[1], 0x10);
    // Setting bit 4 both switches the timer off and clears its count, so a later enable starts
    // from zero.
    EXPECT_EQ(Map105_IRQ_Enable, 0);
    EXPECT_EQ(Map105_IRQ_Counter, 0u);
}

TEST(Board105, TimerCountsOncePerFrameAndAsksWhileBits25To28AreSet) {
    Load(105, 16, 0);
    // Any three writes will do, since the third one enables the timer whatever it carries.
    // Register 1 still has bit 4 clear, which lets the timer run.
    for (int i = 0; i < 3; ++i) K6502_Write(0x8000, 0);  // enabled by the third write
    ASSERT_EQ(Map105_IRQ_Enable, 1);
    PPU_R1 = 0;
    // Only line 0 counts: one frame adds one step.
    EXPECT_EQ(RequestLines({}, 0, 263), std::vector<int>());
    // A whole frame of 263 hook calls adds just one step; a timer that counted on every line would
    // be 263 steps on.
    EXPECT_EQ(Map105_IRQ_Counter, MAP105_IRQ_STEP);
    // Frame by frame: the first request after 16 901 frames, then every frame while the bits
    // stay set (up to $20000000).
    Map105_IRQ_Counter = 0;
    std::vector<int> frames;
    // The line stays at 0 for the whole loop, so each hook call stands for one frame. This covers
    // 20,000 frames without the other 262 calls of each, which would not move the counter.
    PPU_Scanline = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
        IRQ_State = 1;
        MapperHSync();
        if (IRQ_State == 0) frames.push_back(frame);
    }
    // Must come before front and back, which are undefined on an empty vector.
    ASSERT_FALSE(frames.empty());
    // Bits 25 to 28 are all set from $1E000000 on and are cleared again at $20000000. The count
    // needs 16,901 steps to reach the first value, and step 18,027 is the last one below the
    // second.
    EXPECT_EQ(frames.front(), 16901);
    EXPECT_EQ(frames.back(), 18027);
    // The frame numbers only ever increase, so a size equal to the span, 1127, proves that no
    // frame in between was skipped.
    EXPECT_EQ(frames.size(), 18027u - 16901u + 1u);
    // The request comes on line 0 of every frame while the bits are set.
    Map105_IRQ_Counter = MAP105_IRQ_MASK;
    EXPECT_EQ(RequestLines({}, 100, 263 * 3), std::vector<int>({0, 0, 0}));
}

TEST(Board105, CounterWrapsAt32Bits) {
    Load(105, 16, 0);
    for (int i = 0; i < 3; ++i) K6502_Write(0x8000, 0);
    // This is 101 short of wrapping, so one step leaves the step less 101. Bits 25 to 28 are all
    // set beforehand and clear afterwards; the absence of a request therefore shows that the mask
    // is tested on the new count, not the old one.
    Map105_IRQ_Counter = 0xFFFFFFFFu - 100;
    PPU_Scanline = 0;
    IRQ_State = 1;
    MapperHSync();
    EXPECT_EQ(Map105_IRQ_Counter, MAP105_IRQ_STEP - 101);
    EXPECT_EQ(IRQ_State, 1);
}

// --- Through the running loop. ---

std::vector<int> g_irqs_per_frame;
// The value of RAM[$11] at the previous vblank. It is shared between the hook and the test, which
// has to zero it and empty the list before a run.
uint8_t g_last_irqs;

// The program under test keeps a running total of its interrupts in RAM[$11], so the difference
// since the last call is the number for one frame. The total is a byte and the subtraction is done
// as int: a wrap from 255 to 0 would give -255, which a run of ten frames at one interrupt each
// does not reach.
void CountIrqs() {
    g_irqs_per_frame.push_back(RAM[0x11] - g_last_irqs);
    g_last_irqs = RAM[0x11];
}

// The first row of the frame whose backdrop is not the frame's starting colour.
int FirstChangedRow() {
    // One pixel per row, in column 128 of the 256-pixel row, stands for the whole row and is
    // compared with the same column of row 0. A frame of a single colour gives -1.
    for (int y = 0; y < 240; ++y)
        if (Headless.frame[y * 256 + 128] != Headless.frame[128]) return y;
    return -1;
}

// Runs a real program through the main loop, so the timer, the CPU's interrupt handling and the
// picture are checked together instead of calling the hook by hand. The handler changes the
// backdrop, which makes the moment of the interrupt visible as a row in the finished frame.
TEST(CycleTimerLoop, Board16ArmedInVblankAsksOnLine99EveryFrame) {
    // Both globals are reset before the hook is installed; a leftover total would distort the
    // first difference.
    g_irqs_per_frame.clear();
    g_last_irqs = 0;
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = 10;
    Headless.on_vblank = CountIrqs;
    ASSERT_EQ(Ombrix_Load(FixturePath("timer_cycle.nes").c_str()), 0);
    // The timer registers are specific to this board, so with any other mapper the checks below
    // would say nothing about it.
    ASSERT_EQ(MapperNo, 16);
    Ombrix_Main();
    EXPECT_EQ(Headless.frame[0 * 256 + 128], 0x11);
    EXPECT_EQ(FirstChangedRow(), 100);
    EXPECT_EQ(Headless.frame[239 * 256 + 128], 0x12);
    // Stops the test if too few vblanks were recorded; otherwise the loop below, which begins at
    // frame 4, could pass without comparing anything.
    ASSERT_GE(g_irqs_per_frame.size(), 8u);
    // The first frames start the program; from the first armed frame on, one per frame.
    for (size_t f = 4; f < g_irqs_per_frame.size(); ++f)
        EXPECT_EQ(g_irqs_per_frame[f], 1) << "frame " << f;
    EXPECT_GE(RAM[0x10], 6);
}

}  // namespace
