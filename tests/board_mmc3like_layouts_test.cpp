// Board 4 derivatives with their own register layouts (100, 112, 182, 187, 189, 245, 249):
// windows, pattern slots and name tables after each board's writes; board 187's status.
#include <gtest/gtest.h>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/187.h"
#include "mapper/189.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Pattern pages in slot order, one 1 KB page per slot from $0000, with the two 4 KB halves
// exchanged. Board 112's row for mode and inversion bits expects it after select $C0: bit 7 swaps
// the halves, while bit 6 moves the program target, so data 5 lands at $C000 and page 14 appears
// at $8000.
const Pages kInverted = {4, 5, 6, 7, 0, 1, 2, 3};
// Bit 0 of header byte 6 starts the image with vertical name tables. The rows that use it expect
// horizontal afterwards, so the mirroring write has to take effect for them to pass. On a default
// image, which is already horizontal, an ignored write would give the same picture.
constexpr uint8_t kHeaderVertical = 0x01;
// Four-screen images show the header mirroring here; a write must not change it.
constexpr uint8_t kFourScreen = 0x08;

// Images: 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127), horizontal, unless a
// row says otherwise. Built on first use: the shared page lists live in another file.
const std::vector<BoardCase> &LayoutRows() {
    // Program lists hold 8 KB pages for $8000, $A000, $C000 and $E000; pattern lists hold 1 KB
    // pages from $0000 up. Sizes count 16 KB program and 8 KB pattern units, and expected numbers
    // are already wrapped to the image. Board 187 with data $13 on a 2 KB target drops bit 0 and
    // adds 256, giving 274 and 275; on the default 128 pages that wraps to $12 and $13. Designated
    // initializers must follow the member order of BoardCase, so .earlier_run stands before
    // .writes and both before the expected lists.
    static const std::vector<BoardCase> rows = {
    // --- 100: every slot addressable, target = select AND $C7 ---
    {.name = "power on", .board = 100, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 46 maps C000", .board = 100, .writes = {{0x8000, 0x46}, {0x8001, 5}},
     .prg = {0, 1, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 47 maps E000", .board = 100, .writes = {{0x8000, 0x47}, {0x8001, 5}},
     .prg = {0, 1, 14, 5}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 06 and 07 with bits 3 to 5", .board = 100,
     .writes = {{0x8000, 0x3E}, {0x8001, 3}, {0x8000, 0x07}, {0x8001, 0x14}},
     .prg = {3, 4, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 82 maps 1 KB at 0000", .board = 100,
     .writes = {{0x8000, 0x82}, {0x8001, 0x20}},
     .prg = kFirstLast, .chr = {0x20, 1, 2, 3, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "select 85 and 05", .board = 100,
     .writes = {{0x8000, 0x85}, {0x8001, 0x21}, {0x8000, 0x05}, {0x8001, 0x22}},
     .prg = kFirstLast, .chr = {0, 1, 2, 0x21, 4, 5, 6, 0x22}, .nametables = kHorizontal},
    {.name = "2 KB targets 00 01 80 81", .board = 100,
     .writes = {{0x8000, 0x00}, {0x8001, 0x11}, {0x8000, 0x01}, {0x8001, 0x21},
                {0x8000, 0x80}, {0x8001, 0x31}, {0x8000, 0x81}, {0x8001, 0x41}},
     .prg = kFirstLast, .chr = {0x10, 0x11, 0x20, 0x21, 0x30, 0x31, 0x40, 0x41},
     .nametables = kHorizontal},
    {.name = "select 40 86 C6 ignored", .board = 100,
     .writes = {{0x8000, 0x40}, {0x8001, 5}, {0x8000, 0x86}, {0x8001, 5}, {0x8000, 0xC6},
                {0x8001, 5}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM ignores pattern targets", .board = 100, .chr8 = 0,
     .writes = {{0x8000, 0x82}, {0x8001, 0x20}}, .prg = kFirstLast, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "program pages wrap", .board = 100, .prg16 = 2,
     .writes = {{0x8000, 0x06}, {0x8001, 0xFF}}, .prg = {3, 1, 2, 3}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "mirroring", .board = 100, .writes = {{0xA000, 0}}, .prg = kFirstLast,
     .chr = kChr0, .nametables = kVertical},

    // --- 112: bank data at $A000, mirroring at $8001 and $E000 ---
    {.name = "targets 0 and 1 are program", .board = 112,
     .writes = {{0x8000, 0}, {0xA000, 5}, {0x8000, 1}, {0xA000, 6}}, .prg = {5, 6, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "targets 2 and 3 are 2 KB", .board = 112,
     .writes = {{0x8000, 2}, {0xA000, 0x13}, {0x8000, 3}, {0xA000, 0x21}}, .prg = kFirstLast,
     .chr = {0x12, 0x13, 0x20, 0x21, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "targets 4 to 7 are 1 KB", .board = 112,
     .writes = {{0x8000, 4}, {0xA000, 9}, {0x8000, 7}, {0xBFFE, 10}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 9, 5, 6, 10}, .nametables = kHorizontal},
    {.name = "mode and inversion bits", .board = 112, .writes = {{0x8000, 0xC0}, {0xA000, 5}},
     .prg = {14, 1, 5, 15}, .chr = kInverted, .nametables = kHorizontal},
    {.name = "8001 bit 0 set is vertical", .board = 112, .writes = {{0x8001, 1}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "8001 bit 0 clear is horizontal", .board = 112, .flags6 = kHeaderVertical,
     .writes = {{0x9FFF, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "8001 keeps four screen", .board = 112, .flags6 = kFourScreen,
     .writes = {{0x8001, 1}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "E000 0 is vertical even on four screen", .board = 112, .flags6 = kFourScreen,
     .writes = {{0xE000, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "E000 nonzero is horizontal", .board = 112, .flags6 = kHeaderVertical,
     .writes = {{0xE000, 0x80}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 112, .chr8 = 0, .writes = {{0x8000, 0x84}, {0xA000, 9}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // --- 182: scrambled addresses and targets ---
    {.name = "targets 4 and 5 program", .board = 182,
     .writes = {{0xA000, 4}, {0xC000, 5}, {0xA000, 0x0D}, {0xC000, 6}}, .prg = {5, 6, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern targets", .board = 182,
     .writes = {{0xA000, 0}, {0xC000, 0x13}, {0xA000, 1}, {0xC000, 0x30}, {0xA000, 2},
                {0xC000, 0x21}, {0xA000, 3}, {0xC000, 0x31}, {0xA000, 6}, {0xC000, 0x32},
                {0xA000, 7}, {0xC000, 0x33}},
     .prg = kFirstLast, .chr = {0x12, 0x13, 0x20, 0x21, 0x32, 0x30, 0x33, 0x31},
     .nametables = kHorizontal},
    {.name = "decoding by F003", .board = 182,
     .writes = {{0xAFFC, 4}, {0xCFFC, 7}, {0xBFFC, 5}, {0xA001, 5}, {0xC001, 9}, {0x8000, 1}},
     .prg = {7, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring without four screen test", .board = 182, .flags6 = kFourScreen,
     .writes = {{0x8001, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kVertical},
    {.name = "mirroring bit 0 set horizontal", .board = 182, .flags6 = kHeaderVertical,
     .writes = {{0x8001, 1}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 182, .chr8 = 0, .writes = {{0xA000, 0}, {0xC000, 0x13}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "pattern pages wrap", .board = 182, .chr8 = 1,
     .writes = {{0xA000, 6}, {0xC000, 0x0B}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 3, 5, 6, 7}, .nametables = kHorizontal},

    // --- 187: exact addresses, extended program modes ---
    {.name = "power on last 32 KB", .board = 187, .prg = {12, 13, 14, 15}, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "power on small image", .board = 187, .prg16 = 1, .prg = {0, 1, 0, 1},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "program targets 6 and 7", .board = 187,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 7}, {0x8001, 4}}, .prg = {3, 4, 14, 15},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "1 KB targets 2 to 5 at 0000", .board = 187,
     .writes = {{0x8000, 2}, {0x8001, 9}, {0x8000, 5}, {0x8001, 10}}, .prg = {12, 13, 14, 15},
     .chr = {9, 0, 0, 10, 0, 0, 0, 0}, .nametables = kHorizontal},
    {.name = "2 KB targets in upper 256 pages", .board = 187, .chr8 = 64,
     .writes = {{0x8000, 0}, {0x8001, 0x13}, {0x8000, 1}, {0x8001, 0x20}},
     .prg = {12, 13, 14, 15}, .chr = {0, 0, 0, 0, 274, 275, 288, 289}, .nametables = kHorizontal},
    {.name = "2 KB target wraps", .board = 187, .writes = {{0x8000, 0}, {0x8001, 0x13}},
     .prg = {12, 13, 14, 15}, .chr = {0, 0, 0, 0, 0x12, 0x13, 0, 0}, .nametables = kHorizontal},
    {.name = "5000 bit 7 clear uses recorded registers", .board = 187,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 7}, {0x8001, 9}, {0x5000, 0x83},
                {0x5000, 0x00}},
     .prg = {3, 9, 14, 15}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "5000 32 KB mode", .board = 187, .writes = {{0x5000, 0xA2}}, .prg = {4, 5, 6, 7},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "5000 16 KB mode", .board = 187, .writes = {{0x5000, 0x83}}, .prg = {12, 13, 6, 7},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "5000 A0 locks program targets", .board = 187,
     .writes = {{0x5000, 0xA2}, {0x8000, 6}, {0x8001, 9}}, .prg = {4, 5, 6, 7},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "5001 does nothing", .board = 187, .writes = {{0x5001, 0xA2}},
     .prg = {12, 13, 14, 15}, .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "8003 low nibble only resets C000", .board = 187,
     .writes = {{0x5000, 0x83}, {0x8003, 0x06}}, .prg = {12, 13, 14, 7}, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "8003 28 fixes C000 at 17", .board = 187, .prg16 = 16,
     .writes = {{0x8003, 0x28}, {0x8001, 5}}, .prg = {28, 29, 23, 31}, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "8003 2A fixes A000 at 0F", .board = 187, .prg16 = 16,
     .writes = {{0x8003, 0x2A}, {0x8001, 5}}, .prg = {28, 15, 30, 31}, .chr = kRamPattern,
     .nametables = kHorizontal},
    {.name = "8000 ends the extended path", .board = 187,
     .writes = {{0x8003, 0x28}, {0x8000, 6}, {0x8001, 5}}, .prg = {5, 13, 14, 15},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "mirroring and exact addresses", .board = 187, .flags6 = kFourScreen,
     .writes = {{0xA000, 0}, {0x8002, 6}, {0x8005, 3}, {0xA001, 1}}, .prg = {12, 13, 14, 15},
     .chr = kRamPattern, .nametables = kVertical},

    // --- 189: selects $40-$47, outer 32 KB at $4100-$41FF ---
    {.name = "power on", .board = 189, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "selects 46 and 47", .board = 189,
     .writes = {{0x8000, 0x46}, {0x8001, 5}, {0x8000, 0x47}, {0x8001, 6}},
     .prg = {0, 6, 5, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 40 maps v and v plus 1", .board = 189,
     .writes = {{0x8000, 0x40}, {0x8001, 0x13}, {0x8000, 0x41}, {0x8001, 0x7F}},
     .prg = kFirstLast, .chr = {0x13, 0x14, 0x7F, 0, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "selects 42 to 45", .board = 189,
     .writes = {{0x8000, 0x42}, {0x8001, 9}, {0x8000, 0x45}, {0x8001, 10}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 9, 5, 6, 10}, .nametables = kHorizontal},
    {.name = "select 06 ignored", .board = 189,
     .writes = {{0x8000, 0x06}, {0x8001, 5}, {0x8000, 0xC6}, {0x8001, 5}}, .prg = kFirstLast,
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "outer 32 KB", .board = 189, .writes = {{0x4100, 0x10}}, .prg = {4, 5, 6, 7},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "outer 41FF and value bits", .board = 189, .writes = {{0x41FF, 0xF3}},
     .prg = {12, 13, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "outer range ends", .board = 189, .writes = {{0x4200, 0x10}, {0x40FF, 0x10}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "exact addresses and no mirroring", .board = 189,
     .writes = {{0x8000, 0x46}, {0x8003, 5}, {0x9000, 0x46}, {0xA000, 0}},
     .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "select kept through a reset", .board = 189,
     .earlier_run = {{0x8000, 0x46}}, .writes = {{0x8001, 5}}, .prg = {0, 1, 5, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 189, .chr8 = 0, .writes = {{0x8000, 0x40}, {0x8001, 5}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // --- 245: outer program bit, decoding by F7FF ---
    {.name = "power on", .board = 245, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "program targets and 8800 twins", .board = 245,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8800, 7}, {0x8801, 4}}, .prg = {3, 4, 14, 15},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "outer bit on 1 MB", .board = 245, .prg16 = 64,
     .writes = {{0x8000, 6}, {0x8001, 3}, {0x8000, 0}, {0x8001, 2}}, .prg = {67, 65, 126, 127},
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "select 0 moves fixed pages to 3E 3F", .board = 245, .prg16 = 64,
     .writes = {{0x8000, 0}, {0x8001, 0xFD}}, .prg = {0, 1, 62, 63}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "whole select value chooses", .board = 245,
     .writes = {{0x8000, 0x46}, {0x8001, 5}, {0x8000, 2}, {0x8001, 5}}, .prg = kFirstLast,
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "other addresses do nothing", .board = 245,
     .writes = {{0x8000, 6}, {0x8002, 3}, {0x9001, 3}, {0xA001, 3}}, .prg = kFirstLast,
     .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring with four screen test", .board = 245, .flags6 = kFourScreen,
     .writes = {{0xA800, 0}}, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring", .board = 245, .writes = {{0xA800, 0}}, .prg = kFirstLast,
     .chr = kChr0, .nametables = kVertical},
    {.name = "pattern RAM", .board = 245, .chr8 = 0, .writes = {{0x8000, 6}, {0x8001, 2}},
     .prg = {2, 1, 14, 15}, .chr = kRamPattern, .nametables = kHorizontal},

    // --- 249: scrambled bank numbers ---
    {.name = "power on", .board = 249, .prg = kFirstLast, .chr = kChr0, .nametables = kHorizontal},
    {.name = "plain targets without mode bits", .board = 249,
     .writes = {{0x8000, 0xC6}, {0x8001, 3}, {0x8000, 7}, {0x8001, 4}, {0x8000, 0},
                {0x8001, 0x13}, {0x8000, 5}, {0x8001, 9}},
     .prg = {3, 4, 14, 15}, .chr = {0x12, 0x13, 2, 3, 4, 5, 6, 9}, .nametables = kHorizontal},
    {.name = "scrambled pattern 80 is 08", .board = 249,
     .writes = {{0x5000, 2}, {0x8000, 2}, {0x8001, 0x80}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 8, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "scrambled pattern bits", .board = 249,
     .writes = {{0x5000, 2}, {0x8000, 3}, {0x8001, 0x04}, {0x8000, 4}, {0x8001, 0x08},
                {0x8000, 5}, {0x8001, 0x10}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 4, 0x20, 0x04, 0x40}, .nametables = kHorizontal},
    {.name = "scrambled 2 KB pattern", .board = 249, .chr8 = 32,
     .writes = {{0x5000, 2}, {0x8000, 1}, {0x8001, 0xA0}}, .prg = kFirstLast,
     .chr = {0, 1, 0x88, 0x89, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "scrambled program 21 is 01", .board = 249,
     .writes = {{0x5000, 2}, {0x8000, 6}, {0x8001, 0x21}}, .prg = {1, 1, 14, 15}, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "scrambled program low bits", .board = 249,
     .writes = {{0x5000, 2}, {0x8000, 6}, {0x8001, 0x02}, {0x8000, 7}, {0x8001, 0x10}},
     .prg = {8, 2, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "5000 other values keep scramble", .board = 249,
     .writes = {{0x5000, 2}, {0x5000, 1}, {0x5001, 0}, {0x8000, 2}, {0x8001, 0x80}},
     .prg = kFirstLast, .chr = {0, 1, 2, 3, 8, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "5000 0 ends scramble", .board = 249,
     .writes = {{0x5000, 2}, {0x5000, 0}, {0x8000, 2}, {0x8001, 0x21}}, .prg = kFirstLast,
     .chr = {0, 1, 2, 3, 0x21, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "decoding by FF01", .board = 249,
     .writes = {{0x8806, 6}, {0x88FF, 3}, {0x9000, 7}, {0x8100, 7}, {0x8801, 9}},
     .prg = {9, 1, 14, 15}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "mirroring A800 and twin", .board = 249, .flags6 = kHeaderVertical,
     .writes = {{0xA800, 1}, {0xA001, 0}}, .prg = kFirstLast, .chr = kChr0,
     .nametables = kHorizontal},
    {.name = "pattern RAM", .board = 249, .chr8 = 0, .writes = {{0x8000, 0}, {0x8001, 0x13}},
     .prg = kFirstLast, .chr = kRamPattern, .nametables = kHorizontal},

    // --- Odd image sizes: 48 KB program (pages 0-5), 24 KB pattern ROM (pages 0-23) ---
    {.name = "odd size power on", .board = 187, .prg16 = 3, .chr8 = 3, .prg = {2, 3, 4, 5},
     .chr = kRamPattern, .nametables = kHorizontal},
    {.name = "odd size upper pattern pages", .board = 187, .prg16 = 3, .chr8 = 3,
     .writes = {{0x8000, 1}, {0x8001, 0x02}}, .prg = {2, 3, 4, 5},
     .chr = {0, 0, 0, 0, 0, 0, 18, 19}, .nametables = kHorizontal},
    {.name = "odd size initial pages", .board = 100, .prg16 = 3, .chr8 = 3,
     .writes = {{0x8000, 0x47}, {0x8001, 9}, {0x8000, 0x85}, {0x8001, 25}},
     .prg = {0, 1, 4, 3}, .chr = {0, 1, 2, 1, 4, 5, 6, 7}, .nametables = kHorizontal},
    {.name = "odd size outer 32 KB", .board = 189, .prg16 = 3, .chr8 = 3,
     .writes = {{0x4100, 0x10}}, .prg = {4, 5, 0, 1}, .chr = kChr0, .nametables = kHorizontal},
    {.name = "odd size outer bit", .board = 245, .prg16 = 3, .chr8 = 3,
     .writes = {{0x8000, 0}, {0x8001, 2}}, .prg = {4, 5, 0, 1}, .chr = kChr0,
     .nametables = kHorizontal},
    };
    // The odd-sized rows at the end need wrapping by remainder, since a bit mask only works for
    // powers of two. With 6 program pages, board 189's outer bank asks for 4, 5, 6, 7 and gets 4,
    // 5, 0, 1. Board 245's outer bit asks for 64, 65, 126, 127 and also gets 4, 5, 0, 1. With 24
    // pattern pages, board 187's page 258 becomes 18. The reference stays valid until the program
    // ends because the vector is static.
    return rows;
}

// The state that the inits leave alone, back at its program-start value, so that each row
// starts as the first run since the program started (an earlier run then carries it over).
void ProgramStart() {
    // Holds board 189's select between writes. The row that keeps its select through a reset
    // depends on the init not clearing it: $46 from the earlier run makes a lone data write of 5
    // land at $C000. Any other row must not inherit a select in that way from the test before it.
    Map189_Regs = 0;
    // Tests in one binary share their globals, so a flag raised by one case would still be set in
    // the next. A further global that a board's init leaves alone belongs in this list too, or
    // results begin to depend on test order and filters.
    Map187_IRQ_Occur = 0;
}

// Adds no state or set-up of its own; it exists to tie the suite name to the BoardCase parameter.
// What has to be reset between rows is global and is handled in the test body.
class MapperFourLayouts : public testing::TestWithParam<BoardCase> {};

// Runs once for each row, and GoogleTest reports a failure as Rows/MapperFourLayouts.Layout/
// followed by the generated row name. To cover a new register effect, add a row to LayoutRows; the
// body needs no change as long as the effect shows in pages or name tables.
TEST_P(MapperFourLayouts, Layout) {
    // Has to come before the case and not between its two runs. Clearing the globals after
    // .earlier_run would wipe the very state that the reset row wants to see carried over.
    ProgramStart();
    // The row carries image size, header flags, writes and expected layout, so the shared helper
    // needs nothing else from this test. The order of .writes matters, because most boards here
    // take a select first and the data for it afterwards.
    CheckBoardCase(GetParam());
}

// GoogleTest calls LayoutRows while it registers the tests in its own initialization, after the
// static objects of every file are set up, so the shared page lists are ready by then. It accepts
// only letters, digits and underscores in a generated name and rejects duplicates. Row names
// contain spaces, and some, such as "power on" and "pattern RAM", recur on several boards, so
// .name by itself would not do as the test name.
INSTANTIATE_TEST_SUITE_P(Rows, MapperFourLayouts, testing::ValuesIn(LayoutRows()), BoardCaseName);

// The protection status answers by the two low bits of the last value written anywhere the
// board sees, $8000-$FFFF and $4016/$4018-$5FFF alike.
TEST(Board187, StatusAnswersByLastWrite) {
    // The load must succeed before any bus access, because it is what puts board 187 behind the
    // addresses used below. ASSERT leaves the test at once, so a failed load does not send the
    // writes to whatever board an earlier test left in place.
    ASSERT_EQ(LoadImage(MakeBoardImage(187, 8, 16)), 0);
    // Selects a program target, which makes the next write an ordinary bank change. The protection
    // has to record such writes as well as those that have no other effect.
    K6502_Write(0x8000, 6);
    K6502_Write(0x8001, 0x12);
    // The whole byte is kept, not just the two bits that decide the answer, and the data write has
    // replaced the 6 from the select write before it.
    EXPECT_EQ(Map187_LastWrite, 0x12);
    struct Step {
        uint16_t addr;
        // The answer follows from value AND 3 alone: 0 and 1 give $83, 2 gives $42 and 3 gives
        // $00. The address plays no part in it.
        uint8_t value, answer;
    };
    // The steps reach all four low-bit patterns: $10 is 0, $01 is 1, $02 and $FE are 2, $03 is 3.
    // Their order matters. The last write before the loop was $12, which answers $42, so the first
    // step must change it to $83; the last three go to $42, $00 and $42, so a write that was not
    // recorded would leave the previous answer and fail. $FE also shows that the upper six bits
    // are ignored.
    for (Step s : {Step{0x8001, 0x10, 0x83}, Step{0xC000, 0x01, 0x83}, Step{0x5000, 0x02, 0x42},
                   Step{0x4016, 0x03, 0x00}, Step{0xE003, 0xFE, 0x42}}) {
        // Some of these writes do more than set the status: $8001 maps a bank and $5000 is also
        // the program mode register. Neither effect may disturb the answer read next.
        K6502_Write(s.addr, s.value);
        // EXPECT lets the later steps run after a mismatch, and each step makes its own write, so
        // one failure does not spoil the rest. The hex address in the message tells which step it
        // was.
        EXPECT_EQ(K6502_Read(0x5000), s.answer) << "after $" << std::hex << s.addr;
        // Reads at the far end of the $5000-$5FFF range, so the status must not be tied to the
        // single address $5000. It also shows that the read before it left the recorded value
        // unchanged, since the same answer is expected again.
        EXPECT_EQ(K6502_Read(0x5FFF), s.answer);
    }
}

}  // namespace
