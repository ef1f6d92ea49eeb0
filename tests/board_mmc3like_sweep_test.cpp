// Every value at every address these boards decode (board-4 derivatives and VRC boards), on
// odd image sizes and without pattern ROM: no bank leaves its memory, and the counters and
// status reads run on whatever the registers hold. Run it also under the sanitizers.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/85.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const int kBoards[] = {21,  23,  24,  25,  26,  44,  45,  47,  49,  73,  74,  85, 100,
                       112, 114, 115, 116, 118, 119, 182, 187, 189, 245, 248, 249};

// Each register block's exact addresses, their A0-A3 neighbours and the mirrors the boards
// decode ($x010, $x030, $x800); plus the outer and protection registers below $8000.
std::vector<uint16_t> Addresses() {
    std::vector<uint16_t> addrs = {0x4016, 0x4100, 0x41FF, 0x5000, 0x5FFF, 0x6000, 0x6001, 0x7FFF};
    for (uint16_t block = 0x8000; block >= 0x8000; block = static_cast<uint16_t>(block + 0x1000)) {
        for (uint16_t low = 0; low < 16; ++low) addrs.push_back(block | low);
        for (uint16_t mirror : {0x010, 0x030, 0x800, 0x801, 0xFFF})
            addrs.push_back(static_cast<uint16_t>(block | mirror));
        if (block == 0xF000) break;
    }
    return addrs;
}

bool Inside(const uint8_t *bank, const uint8_t *memory, size_t size, size_t span) {
    return memory && bank >= memory && bank + span <= memory + size;
}

TEST(BoardSweep, AnyWriteKeepsEveryBankInsideItsMemory) {
    struct Size {
        uint8_t prg16, chr8;
    };
    const std::vector<uint16_t> addrs = Addresses();
    for (Size size : {Size{1, 0}, Size{3, 3}, Size{1, 1}, Size{5, 0}}) {
        for (int board : kBoards) {
            SCOPED_TRACE("board " + std::to_string(board) + " P16 " + std::to_string(size.prg16) +
                         " C8 " + std::to_string(size.chr8));
            ASSERT_EQ(LoadImage(MakeBoardImage(board, size.prg16, size.chr8)), 0);
            ASSERT_EQ(MapperNo, board);
            const size_t rom = size.prg16 * 0x4000u, vrom = size.chr8 * 0x2000u;
            K6502_Write(0x2001, 0x18);
            for (int v = 0; v < 256; ++v) {
                for (uint16_t addr : addrs) K6502_Write(addr, static_cast<uint8_t>(v));
                PPU_Scanline = static_cast<uint16_t>(v % 263);
                MapperHSync();
                (void)K6502_Read(0x5000);
                for (uint8_t *bank : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3})
                    ASSERT_TRUE(Inside(bank, ROM, rom, 0x2000)) << "value " << v;
                for (int i = 0; i < 12; ++i) {
                    bool ok = Inside(PPUBANK[i], PPURAM, sizeof PPURAM, 0x400) ||
                              (size.chr8 != 0 && Inside(PPUBANK[i], VROM, vrom, 0x400)) ||
                              (board == 85 && i < 8 &&
                               Inside(PPUBANK[i], Map85_Chr_Ram, sizeof Map85_Chr_Ram, 0x400));
                    ASSERT_TRUE(ok) << "entry " << i << " value " << v;
                }
            }
            // A frame's worth of lines on whatever the counters now hold.
            for (int line = 0; line < 263; ++line) {
                PPU_Scanline = static_cast<uint16_t>(line);
                MapperHSync();
            }
        }
    }
}

}  // namespace
