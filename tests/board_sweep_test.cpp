// Every board in MapperTable, every value at every decoded address: no window, pattern slot
// or name table leaves its memory, on images whose sizes are odd or without pattern ROM.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The addresses a board might decode, cheaply: in each 4 KB of $4018-$FFFF the first eight
// addresses (A0-A2), each single address bit A3-A11, the last address, one address for
// every high nibble of the low byte (boards that take commands from it), and the sixteen
// registers at offset $EF0. Writes to $4018-$5FFF reach the expansion hook.
std::vector<uint16_t> DecodedAddresses() {
    std::vector<uint16_t> offsets;
    for (uint16_t k = 0; k < 8; ++k) offsets.push_back(k);
    for (uint16_t bit = 0x008; bit <= 0x800; bit <<= 1) offsets.push_back(bit);
    offsets.push_back(0xFFF);
    for (uint16_t n = 0; n < 16; ++n) offsets.push_back(static_cast<uint16_t>(n * 0x11));
    for (uint16_t k = 0; k < 16; ++k) offsets.push_back(static_cast<uint16_t>(0xEF0 + k));
    std::vector<uint16_t> addrs;
    for (uint32_t block = 0x4000; block <= 0xF000; block += 0x1000)
        for (uint16_t offset : offsets) {
            uint32_t addr = block + offset;
            if (addr >= 0x4018) addrs.push_back(static_cast<uint16_t>(addr));
        }
    return addrs;
}

struct Size {
    uint8_t prg16, chr8;
};
// No pattern ROM; 6 program and 24 pattern pages; one unit of each; 10 and 96 pages.
constexpr Size kSizes[] = {{1, 0}, {3, 3}, {1, 1}, {5, 12}};

bool Inside(const uint8_t *bank, uint32_t size, const uint8_t *memory, uint32_t memory_size) {
    return memory != nullptr && bank >= memory && bank + size <= memory + memory_size;
}

// A picture-memory page: PPU memory, pattern ROM when the image has some, or a memory the
// board registered as its own.
bool PpuPageInside(const uint8_t *bank) {
    if (Inside(bank, 0x400, PPURAM, sizeof PPURAM)) return true;
    if (NesHeader.VRomSize8K != 0 && Inside(bank, 0x400, VROM, NesHeader.VRomSize8K * 0x2000u))
        return true;
    for (int i = 0; i < Snapshot_BoardCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        if (e.kind == SnapshotKind::Memory &&
            Inside(bank, 0x400, static_cast<const uint8_t *>(e.data), e.size))
            return true;
    }
    return false;
}

// A program page of 8 KB: program ROM or a memory the board registered as its own.
bool ProgramPageInside(const uint8_t *bank) {
    if (Inside(bank, 0x2000, ROM, NesHeader.RomSize16K * 0x4000u)) return true;
    for (int i = 0; i < Snapshot_BoardCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        if (e.kind == SnapshotKind::Memory &&
            Inside(bank, 0x2000, static_cast<const uint8_t *>(e.data), e.size))
            return true;
    }
    return false;
}

// "" when every bank is inside its memory, else which one is not.
std::string BankOutside() {
    uint8_t *windows[4] = {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3};
    for (int w = 0; w < 4; ++w)
        if (!ProgramPageInside(windows[w])) return "window " + std::to_string(w);
    if (SRAMBANK != SRAM && !ProgramPageInside(SRAMBANK)) return "SRAMBANK";
    for (int i = 0; i < 12; ++i)
        if (!PpuPageInside(PPUBANK[i])) return "PPUBANK " + std::to_string(i);
    return "";
}

// Board globals whose names come without the MapN_ prefix (shared or historical names).
bool DesignName(int board, const std::string &name) {
    static const std::set<std::pair<int, std::string>> kNames = {
        {9, "latch1"}, {9, "latch2"}, {10, "latch3"}, {10, "latch4"}, {235, "DRAM"}};
    return kNames.count({board, name}) != 0;
}

class BoardSweep : public testing::TestWithParam<MapperTable_tag> {};

TEST_P(BoardSweep, EveryValueAtEveryDecodedAddressStaysInside) {
    const MapperTable_tag &board = GetParam();
    const std::vector<uint16_t> addrs = DecodedAddresses();
    for (Size size : kSizes) {
        SCOPED_TRACE("board " + std::to_string(board.nMapperNo) + ", P16 " +
                     std::to_string(size.prg16) + ", C8 " + std::to_string(size.chr8));
        ASSERT_EQ(LoadImage(MakeBoardImage(board.nMapperNo, size.prg16, size.chr8)), 0);
        ASSERT_EQ(MapperNo, board.nMapperNo);
        EXPECT_EQ(MapperInit, board.pMapperInit);
        ASSERT_EQ(BankOutside(), "") << "at power-on";
        for (int v = 0; v < 256; ++v) {
            // In ascending order, so each value reaches a select register before the data
            // register after it, and every register number meets every value.
            for (uint16_t addr : addrs) K6502_Write(addr, static_cast<uint8_t>(v));
            ASSERT_EQ(BankOutside(), "") << "after value " << v;
        }
    }
}

// The init fills the board's part of the save-state list afresh: only its own MapN_
// globals (or the few named otherwise), each once, with a size, and the same list on
// every reset.
TEST_P(BoardSweep, InitRegistersItsOwnStateOnce) {
    const MapperTable_tag &board = GetParam();
    const std::string prefix = "Map" + std::to_string(board.nMapperNo) + "_";
    ASSERT_EQ(LoadImage(MakeBoardImage(4, 8, 16)), 0);  // a board with a long list first
    ASSERT_EQ(LoadImage(MakeBoardImage(board.nMapperNo, 8, 16)), 0);
    int count = Snapshot_BoardCount();
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        std::string name = e.name;
        EXPECT_TRUE(name.rfind(prefix, 0) == 0 || DesignName(board.nMapperNo, name)) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " registered twice";
        EXPECT_NE(e.data, nullptr) << name;
        if (e.kind != SnapshotKind::Pointer) {
            EXPECT_GT(e.size, 0u) << name;
        }
    }
    ASSERT_EQ(LoadImage(MakeBoardImage(board.nMapperNo, 8, 16)), 0);
    EXPECT_EQ(Snapshot_BoardCount(), count);
}

std::vector<MapperTable_tag> AllBoards() {
    std::vector<MapperTable_tag> boards;
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry)
        boards.push_back(*entry);
    return boards;
}

INSTANTIATE_TEST_SUITE_P(Table, BoardSweep, testing::ValuesIn(AllBoards()),
                         [](const testing::TestParamInfo<MapperTable_tag> &row) {
                             return "b" + std::to_string(row.param.nMapperNo);
                         });

}  // namespace
