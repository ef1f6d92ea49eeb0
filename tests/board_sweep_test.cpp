// Every board in MapperTable, every value at every decoded address: no window, pattern slot
// or name table leaves its memory or a page boundary, on images whose sizes are odd or without
// pattern ROM, with the line counters run and the readable ranges read between the writes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The addresses a board might decode, cheaply: the controller port the boards also watch,
// and in each 4 KB of $4018-$FFFF the first eight addresses (A0-A2), each single address
// bit A3-A11, two mirrors the counting boards decode ($x030, $x801), the last address, one
// address for every high nibble of the low byte (boards that take commands from it), and
// the sixteen registers at offset $EF0. Writes to $4016 and $4018-$5FFF reach the expansion
// hook. `few` keeps the first eight and the last of each 4 KB, for the other images: many
// boards redecode their pattern pages on each write, so the full set on every image with
// pattern ROM would cost seconds.
std::vector<uint16_t> DecodedAddresses(bool few) {
    std::vector<uint16_t> offsets;
    for (uint16_t k = 0; k < 8; ++k) offsets.push_back(k);
    offsets.push_back(0xFFF);
    if (!few) {
        for (uint16_t bit = 0x008; bit <= 0x800; bit <<= 1) offsets.push_back(bit);
        for (uint16_t mirror : {0x030, 0x801}) offsets.push_back(mirror);
        for (uint16_t n = 1; n < 16; ++n) offsets.push_back(static_cast<uint16_t>(n * 0x11));
        for (uint16_t k = 0; k < 16; ++k) offsets.push_back(static_cast<uint16_t>(0xEF0 + k));
    }
    std::vector<uint16_t> addrs = {0x4016};
    for (uint32_t block = 0x4000; block <= 0xF000; block += 0x1000)
        for (uint16_t offset : offsets) {
            uint32_t addr = block + offset;
            if (addr >= 0x4018) addrs.push_back(static_cast<uint16_t>(addr));
        }
    std::sort(addrs.begin(), addrs.end());
    addrs.erase(std::unique(addrs.begin(), addrs.end()), addrs.end());
    return addrs;
}

// The decoded addresses a read may reach a board at: $4018-$7FFF.
std::vector<uint16_t> ReadAddresses(const std::vector<uint16_t> &decoded) {
    std::vector<uint16_t> reads;
    for (uint16_t a : decoded)
        if (a >= 0x4018 && a < 0x8000) reads.push_back(a);
    return reads;
}

// One extra write to sweep, after the writes that select what it reaches (a register
// number, a mode, a key).
struct Step {
    uint16_t addr;
    std::vector<Poke> first = {};
};

// The extra writes of one board: its register addresses the decoded ones miss, its select
// and data pairs, its modes; `every_address` for boards whose banks come from the address
// itself (one write at each of $4016-$FFFF, in two passes with complementary values, so
// every value bit is seen both ways).
struct Extras {
    std::vector<Step> steps;
    bool every_address = false;
};

std::vector<Step> Plain(std::initializer_list<uint16_t> addrs) {
    std::vector<Step> steps;
    for (uint16_t a : addrs) steps.push_back({a});
    return steps;
}

// Register numbers 0-15 at `select`, each followed by every value at each data address.
std::vector<Step> SelectData(uint16_t select, std::initializer_list<uint16_t> data,
                             const std::vector<Poke> &keys = {}) {
    std::vector<Step> steps;
    for (int sel = 0; sel < 16; ++sel)
        for (uint16_t a : data) {
            std::vector<Poke> first = keys;
            first.push_back({select, static_cast<uint8_t>(sel)});
            steps.push_back({a, first});
        }
    return steps;
}

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const std::vector<Step> &p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Board 19's slots and tables again with $E800 bit 6 set (name tables from pattern ROM).
std::vector<Step> Board19() {
    std::vector<Step> steps = Plain({0x4800, 0x5000, 0x5800});
    for (uint16_t a = 0x8000; a < 0xE000; a += 0x800) steps.push_back({a, {{0xE800, 0x40}}});
    return steps;
}

// Board 83's pattern registers in each of its modes.
std::vector<Step> Board83() {
    std::vector<Step> steps = Plain({0xB0FF, 0xB1FF, 0x8100, 0x8200, 0x8201, 0x8300, 0x8301, 0x8302,
                                     0x8318, 0x5101, 0x5102, 0x5103});
    for (uint8_t mode : {0x00, 0x10, 0x20, 0x30})
        for (uint16_t a = 0x8310; a <= 0x8317; ++a)
            steps.push_back({a, {{0x8100, mode}, {0x8000, 0x30}}});
    return steps;
}

// Board 90's bank registers in a spread of its program, pattern and table modes.
std::vector<Step> Board90() {
    std::vector<Step> steps = Plain({0xD000, 0xD001, 0xC002, 0xC003, 0xC004, 0xC005});
    for (uint8_t mode : {0x00, 0x0B, 0x12, 0x1D, 0x26, 0x3F, 0xA2, 0x82})
        for (uint16_t row : {0x8000, 0x9000, 0xA000, 0xB000})
            for (uint16_t a = row; a < row + 8; ++a)
                if (row != 0x8000 || a < 0x8004) steps.push_back({a, {{0xD000, mode}}});
    return steps;
}

// Board 5's registers with the RAM keys set, then its program and pattern modes.
std::vector<Step> Board5() {
    const std::vector<Poke> keys = {{0x5102, 2}, {0x5103, 1}};
    std::vector<Step> steps;
    for (uint16_t a :
         {0x5100, 0x5101, 0x5104, 0x5105, 0x5106, 0x5107, 0x5113, 0x5114, 0x5115, 0x5116,
          0x5117, 0x5120, 0x5123, 0x5127, 0x5128, 0x512B, 0x5203, 0x5204, 0x5205, 0x5206,
          0x5C00, 0x5FFF, 0x6000, 0x7FFF, 0x8000, 0x9FFF, 0xA000, 0xC000, 0xDFFF, 0xE000})
        steps.push_back({a, keys});
    return Join(
        {steps,
         SelectData(0x5100,
                    {0x5113, 0x5114, 0x5115, 0x5116, 0x5117, 0x8000, 0xA000, 0xC000, 0x7FFF}, keys),
         SelectData(0x5101, {0x5120, 0x5121, 0x5122, 0x5123, 0x5124, 0x5125, 0x5126, 0x5127, 0x5128,
                             0x5129, 0x512A, 0x512B})});
}

// Board 183's and 252's pattern registers, low and high halves.
std::vector<Step> SplitPatternRegisters(std::initializer_list<uint16_t> more) {
    std::vector<Step> steps = Plain(more);
    for (int k = 0; k < 8; ++k) {
        uint16_t low = static_cast<uint16_t>(0xB000 + 0x1000 * (k >> 1) + 8 * (k & 1));
        steps.push_back({low});
        steps.push_back({static_cast<uint16_t>(low + 4)});
    }
    return steps;
}

// Every address of [first, last].
std::vector<Step> Range(uint16_t first, uint16_t last) {
    std::vector<Step> steps;
    for (uint32_t a = first; a <= last; ++a) steps.push_back({static_cast<uint16_t>(a)});
    return steps;
}

// The board-4 derivatives and VRC boards: A3 with A0-A2 in each register block, and the
// outer registers at the top of $4100.
std::vector<Step> CountingBlocks() {
    std::vector<Step> steps = Plain({0x41FF});
    for (uint32_t block = 0x8000; block <= 0xF000; block += 0x1000)
        for (uint16_t low = 9; low < 16; ++low)
            steps.push_back({static_cast<uint16_t>(block + low)});
    return steps;
}

// Where a board family's own tests found addresses, selects or modes the decoded addresses
// do not reach.
const std::map<int, Extras> &BoardExtras() {
    static const std::map<int, Extras> kExtras = [] {
        std::map<int, Extras> e;
        e[5] = {Board5()};
        e[6] = {Plain({0x42FE, 0x42FF, 0x4501, 0x4502, 0x4503})};
        e[16] = {Join({Range(0x6008, 0x600F), Range(0x8008, 0x800F)})};
        e[17] = {Plain({0x42FE, 0x42FF, 0x4501, 0x4502, 0x4503, 0x4504, 0x4505, 0x4506, 0x4507,
                        0x4510, 0x4511, 0x4512, 0x4513, 0x4514, 0x4515, 0x4516, 0x4517})};
        e[19] = {Board19()};
        e[43] = {Plain({0x4022, 0x4F22, 0x8122})};
        e[50] = {Plain({0x4020, 0x4120})};
        e[69] = {SelectData(0x8000, {0xA000})};
        e[83] = {Board83()};
        e[90] = {Board90()};
        e[113] = {Plain({0x4111, 0x4120, 0x4900, 0x8009})};
        for (int board : {21,  23,  24,  25,  26,  44,  45,  47,  49,  73,  74,  85, 100,
                          112, 114, 115, 116, 118, 119, 182, 187, 189, 245, 248, 249})
            e[board] = {CountingBlocks()};
        e[133] = {Plain({0x4120})};
        e[181] = {Plain({0x4120})};
        e[183] = {SplitPatternRegisters({0x8800, 0xA800, 0x9800, 0x9008, 0xF004, 0xF008})};
        e[252] = {SplitPatternRegisters({0xF004, 0xF008, 0xF00C})};
        for (int board : {109, 110, 134, 135, 191, 243}) e[board] = {SelectData(0x4100, {0x4101})};
        for (int board : {15,  41,  46,  51,  57,  58,  60,  61,  62,  200, 201, 202, 225,
                          226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 251, 255})
            e[board] = {Plain({0x67FF, 0x8500, 0x8700, 0xFF80, 0xFFE8}), true};
        // Board 251's block registers, opened so that the $6000 writes reach them.
        for (uint16_t a : {0x6000, 0x6001, 0x67FF, 0x7FFF})
            e[251].steps.push_back({a, {{0xA001, 0x80}}});
        return e;
    }();
    return kExtras;
}

struct Size {
    uint8_t prg16, chr8;
    bool few = false;  // the short address set
};
// No pattern ROM; one unit of each; odd sizes (6 program and 24 pattern pages, 10 and 8);
// 10 and 96 pages; and one large enough for the boards' upper banks and modes. The full
// address set runs on the smallest image and the odd ones with and without pattern ROM.
constexpr Size kSizes[] = {{1, 0},       {1, 1, true},  {3, 0},        {3, 3},
                           {5, 1, true}, {5, 12, true}, {17, 33, true}};

// Whether [bank, bank + size) lies inside [memory, memory + memory_size).
bool Inside(const uint8_t *bank, uint32_t size, const uint8_t *memory, uint32_t memory_size) {
    return memory != nullptr && bank >= memory && bank + size <= memory + memory_size;
}

// Inside one of the memories the board registered as its own.
bool InBoardMemory(const uint8_t *bank, uint32_t size) {
    for (int i = 0; i < Snapshot_BoardCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        if (e.kind == SnapshotKind::Memory &&
            Inside(bank, size, static_cast<const uint8_t *>(e.data), e.size))
            return true;
    }
    return false;
}

// A whole page of an image or the console's memory: inside it and on a page boundary.
bool OnPage(const uint8_t *bank, uint32_t page, const uint8_t *memory, uint32_t memory_size) {
    return Inside(bank, page, memory, memory_size) && (bank - memory) % page == 0;
}

// A picture-memory page: PPU memory, pattern ROM when the image has some, or a board memory.
bool PpuPageInside(const uint8_t *bank) {
    if (OnPage(bank, 0x400, PPURAM, sizeof PPURAM)) return true;
    if (C8() != 0 && OnPage(bank, 0x400, VROM, C8() * 0x2000u)) return true;
    return InBoardMemory(bank, 0x400);
}

// A program page of 8 KB: program ROM or a board memory (and for $6000 also SRAM).
bool ProgramPageInside(const uint8_t *bank) {
    return OnPage(bank, 0x2000, ROM, P8() * 0x2000u) || InBoardMemory(bank, 0x2000);
}

volatile uint32_t g_sink;

// Reads the first and last byte of every bank: a sanitizer build sees a stray pointer.
void TouchBanks() {
    uint32_t sum = 0;
    for (const uint8_t *p : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3}) sum += p[0] + p[0x1FFF];
    sum += SRAMBANK[0] + SRAMBANK[0x1FFF];
    for (const uint8_t *p : PPUBANK) sum += p[0] + p[0x3FF];
    g_sink = g_sink + sum;
}

// "" when every field of the board's state lies in its declared range, else the first that
// does not: the board's own code must never make a value its state files would refuse.
std::string FieldOutside() {
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i) {
        const StateStruct &s = Snapshot_BoardStruct(i);
        if (const char *bad = StateStructOutside(s, s.data))
            return std::string(s.name) + " field " + bad + " out of its range";
    }
    return "";
}

// "" when every bank is inside its memory and every state field in its range, else which
// one is not.
std::string BankOutside() {
    if (std::string field = FieldOutside(); !field.empty()) return field;
    const uint8_t *windows[4] = {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3};
    for (int w = 0; w < 4; ++w)
        if (!ProgramPageInside(windows[w])) return "window " + std::to_string(w);
    if (!Inside(SRAMBANK, 0x2000, SRAM, sizeof SRAM) && !ProgramPageInside(SRAMBANK))
        return "SRAMBANK";
    for (int i = 0; i < 16; ++i)
        if (!PpuPageInside(PPUBANK[i])) return "PPUBANK " + std::to_string(i);
    TouchBanks();
    return "";
}

// The hooks the rest of the console calls between writes: a drawn line (both pattern sets
// and a few reported rows), the line hook on visible, last and blank lines with rendering
// on, and reads of the board's readable addresses.
void RunHooks(const std::vector<uint16_t> &reads) {
    MapperRenderScreen(1);
    for (uint16_t row : {0x0FD0, 0x0FE6, 0x1FDE, 0x1FE0, 0x0010, 0x2300}) MapperPPU(row);
    MapperRenderScreen(0);
    const uint8_t r1 = PPU_R1;
    PPU_R1 = PPU_R1_RENDERING;
    for (uint16_t line : {0, 20, 100, 239, 240, 241, 261}) {
        PPU_Scanline = line;
        MapperHSync();
    }
    PPU_Scanline = 0;
    PPU_R1 = r1;
    for (uint16_t a : reads) g_sink = g_sink + K6502_Read(a);
}

// After every extra write: one visible line and a few readable registers the boards answer
// at (the whole set of hooks runs after each extra address).
void RunLineAndReads() {
    const uint8_t r1 = PPU_R1;
    PPU_R1 = PPU_R1_RENDERING;
    PPU_Scanline = 100;
    MapperHSync();
    PPU_Scanline = 0;
    PPU_R1 = r1;
    for (uint16_t a : {0x4100, 0x5000, 0x5204, 0x5800, 0x5F00, 0x5FFF, 0x6000, 0x7FFF})
        g_sink = g_sink + K6502_Read(a);
}

std::string Hex(uint32_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "$%04X", v);
    return buf;
}

std::vector<MapperTable_tag> AllBoards() {
    std::vector<MapperTable_tag> boards;
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry)
        boards.push_back(*entry);
    return boards;
}

class BoardSweep : public testing::TestWithParam<MapperTable_tag> {};

TEST_P(BoardSweep, EveryValueAtEveryDecodedAddressStaysInside) {
    const MapperTable_tag &board = GetParam();
    const std::vector<uint16_t> all = DecodedAddresses(false), few = DecodedAddresses(true);
    const std::vector<uint16_t> reads = ReadAddresses(all);
    const auto found = BoardExtras().find(board.nMapperNo);
    const Extras none;
    const Extras &extras = found == BoardExtras().end() ? none : found->second;
    for (Size size : kSizes) {
        SCOPED_TRACE("board " + std::to_string(board.nMapperNo) + ", P16 " +
                     std::to_string(size.prg16) + ", C8 " + std::to_string(size.chr8));
        ASSERT_EQ(LoadImage(MakeBoardImage(board.nMapperNo, size.prg16, size.chr8)), 0);
        ASSERT_EQ(MapperNo, board.nMapperNo);
        EXPECT_EQ(MapperInit, board.pMapperInit);
        ASSERT_EQ(BankOutside(), "") << "at power-on";
        const std::vector<uint16_t> &addrs = size.few ? few : all;
        for (int v = 0; v < 256; ++v) {
            // In ascending order, so each value reaches a select register before the data
            // register after it, and every register number meets every value.
            for (uint16_t addr : addrs) K6502_Write(addr, static_cast<uint8_t>(v));
            ASSERT_EQ(BankOutside(), "") << "after value " << v;
            RunHooks(reads);
            ASSERT_EQ(BankOutside(), "") << "after the hooks following value " << v;
        }
        for (const Step &step : extras.steps) {
            for (int v = 0; v < 256; ++v) {
                for (const Poke &p : step.first) K6502_Write(p.addr, p.value);
                K6502_Write(step.addr, static_cast<uint8_t>(v));
                ASSERT_EQ(BankOutside(), "")
                    << "after " << Writes(step.first) << " " << Hex(step.addr) << " = " << v;
                RunLineAndReads();
            }
            RunHooks(reads);
            ASSERT_EQ(BankOutside(), "") << "after the hooks following " << Hex(step.addr);
        }
        // The pass over every address runs on the two odd sizes, with and without pattern
        // ROM; with pattern ROM these boards redecode their pattern pages on each write, so
        // there it runs once, and the complementary pass only where it is cheap.
        if (!extras.every_address || size.prg16 != 3) continue;
        const int passes = size.chr8 == 0 ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass)
            for (uint32_t a = 0x4016; a <= 0xFFFF; ++a) {
                if (a == 0x4017) continue;  // the frame counter, not a board's
                const uint8_t v = static_cast<uint8_t>((a ^ (a >> 8)) ^ (pass ? 0xFF : 0x00));
                K6502_Write(static_cast<uint16_t>(a), v);
                ASSERT_EQ(BankOutside(), "") << "after a write to " << Hex(a);
            }
    }
}

// Board globals whose names come without the MapN_ prefix (shared or historical names).
bool DesignName(int board, const std::string &name) {
    static const std::set<std::pair<int, std::string>> kNames = {
        {9, "latch1"}, {9, "latch2"}, {10, "latch3"}, {10, "latch4"}, {235, "DRAM"}};
    return kNames.count({board, name}) != 0;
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

INSTANTIATE_TEST_SUITE_P(Table, BoardSweep, testing::ValuesIn(AllBoards()),
                         [](const testing::TestParamInfo<MapperTable_tag> &row) {
                             return "b" + std::to_string(row.param.nMapperNo);
                         });

}  // namespace
