// Latch, port and multicart boards whose registers hold fewer values than a byte: the board's
// own writes reach the top of each declared range, and one past it a state is refused by name.
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "core/snapshot.h"
#include "cpu/bus.h"
#include "mapper/230.h"
#include "mapper/mapper.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

struct RangeEdge {
    int board;
    std::vector<Poke> writes;  // what drives the field to its highest value
    const char *field;         // the field's name in state files
    int element;               // which byte of it (arrays whose bytes differ in range)
    uint8_t top;               // the highest value the board's code gives it
    uint16_t ppu = 0;          // a pattern-fetch address given to the PPU hook after the writes
};

// The struct the board registered and, inside it, the byte `element` of the named field.
struct Located {
    const StateStruct *owner = nullptr;
    uint32_t offset = 0;
};

Located Locate(const char *field, int element) {
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i) {
        const StateStruct &s = Snapshot_BoardStruct(i);
        for (uint32_t f = 0; f < s.count; ++f)
            if (std::strcmp(s.fields[f].name, field) == 0)
                return {&s, s.fields[f].offset + static_cast<uint32_t>(element)};
    }
    return {};
}

// The candidate copy of the struct with one byte changed: the first field it breaks, or "".
std::string Verdict(const StateStruct &s, uint32_t offset, uint8_t value) {
    std::vector<uint8_t> candidate(static_cast<const uint8_t *>(s.data),
                                   static_cast<const uint8_t *>(s.data) + s.size);
    candidate[offset] = value;
    const char *bad = StateStructOutside(s, candidate.data());
    return bad ? bad : "";
}

const RangeEdge kEdges[] = {
    {96, {{0x8000, 0x04}}, "Map96_Reg", 0, 1},
    {96, {}, "Map96_Reg", 1, 3, 0x2300},
    {109, {{0x4100, 4}, {0x4101, 0xFF}}, "Map109_Chrmode0", 0, 1},
    {109, {{0x4100, 6}, {0x4101, 0xFF}}, "Map109_Chrmode1", 0, 7},
    {110, {{0x4100, 0xFF}}, "Map110_Reg1", 0, 7},
    {134, {{0x4100, 0xFF}}, "Map134_Cmd", 0, 7},
    {134, {{0x4100, 5}, {0x4101, 0xFF}}, "Map134_Prg", 0, 7},
    {134, {{0x4100, 4}, {0x4101, 0xFF}, {0x4100, 6}, {0x4101, 0xFF}}, "Map134_Chr", 0, 31},
    {135, {{0x4100, 0xFF}}, "Map135_Cmd", 0, 7},
    {135, {{0x4100, 0}, {0x4101, 0xFF}}, "Map135_Chr0l", 0, 7},
    {135, {{0x4100, 1}, {0x4101, 0xFF}}, "Map135_Chr0h", 0, 7},
    {135, {{0x4100, 2}, {0x4101, 0xFF}}, "Map135_Chr1l", 0, 7},
    {135, {{0x4100, 3}, {0x4101, 0xFF}}, "Map135_Chr1h", 0, 7},
    {135, {{0x4100, 4}, {0x4101, 0xFF}}, "Map135_Chrch", 0, 7},
    {191, {{0x4100, 5}, {0x4101, 0xFF}}, "Map191_Prg0", 0, 7},
    {191, {{0x4100, 0}, {0x4101, 0xFF}}, "Map191_Chr0", 0, 7},
    {191, {{0x4100, 1}, {0x4101, 0xFF}}, "Map191_Chr1", 0, 7},
    {191, {{0x4100, 2}, {0x4101, 0xFF}}, "Map191_Chr2", 0, 7},
    {191, {{0x4100, 3}, {0x4101, 0xFF}}, "Map191_Chr3", 0, 7},
    {191, {{0x4100, 4}, {0x4101, 0xFF}}, "Map191_Highbank", 0, 7},
    // Bytes 2-7 of the register file are never written: their only value is the init's 0.
    {191, {{0x4100, 2}, {0x4101, 0xFF}}, "Map191_Reg", 2, 0},
    {191, {{0x4100, 7}, {0x4101, 0xFF}}, "Map191_Reg", 7, 0},
    {232, {}, "Map232_Regs", 0, 12},
    {232, {{0xA000, 0xFF}}, "Map232_Regs", 1, 3},
    {236, {{0x8003, 0}, {0xC007, 0}}, "Map236_Bank", 0, 0x3F},
    {236, {{0xC030, 0}}, "Map236_Mode", 0, 0x30},
    {243, {{0x4100, 2}, {0x4101, 0xFF}}, "Map243_Regs", 1, 1},
    {243, {{0x4100, 0}, {0x4101, 0xFF}}, "Map243_Regs", 2, 2},
    {243, {{0x4100, 6}, {0x4101, 0xFF}}, "Map243_Regs", 3, 12},
    {251, {{0xA001, 0x80}}, "Map251_Reg", 9, 1},
    {251, {{0xA001, 0x80}, {0x6000, 1}, {0x6000, 2}, {0x6000, 3}}, "Map251_Reg", 10, 3},
    {255, {{0x5803, 0xFF}}, "Map255_Reg", 3, 15},
};

TEST(BoardRegisterRanges, TheBoardReachesTheTopAndAStatePastItIsRefused) {
    for (const RangeEdge &r : kEdges) {
        SCOPED_TRACE(testing::Message()
                     << "board " << r.board << " " << r.field << "[" << r.element << "]");
        ASSERT_EQ(LoadImage(MakeBoardImage(r.board, 8, 16)), 0);
        for (const Poke &p : r.writes) K6502_Write(p.addr, p.value);
        if (r.ppu) MapperPPU(r.ppu);
        Located at = Locate(r.field, r.element);
        ASSERT_NE(at.owner, nullptr) << "not in the board's state";
        const uint8_t live = static_cast<const uint8_t *>(at.owner->data)[at.offset];
        EXPECT_EQ(live, r.top) << "the writes do not reach the top";
        EXPECT_EQ(Verdict(*at.owner, at.offset, r.top), "");
        EXPECT_EQ(Verdict(*at.owner, at.offset, static_cast<uint8_t>(r.top + 1)), r.field);
    }
}

// Board 230's switch alternates between its two values at every reset; a third is refused.
TEST(BoardRegisterRanges, Board230SwitchHoldsOnlyItsTwoContents) {
    Map230_RomSw = 0;  // as at program start
    for (uint8_t expected : {1, 0}) {
        ASSERT_EQ(LoadImage(MakeBoardImage(230, 16, 0)), 0);
        Located at = Locate("Map230_RomSw", 0);
        ASSERT_NE(at.owner, nullptr);
        EXPECT_EQ(Map230_RomSw, expected);
        EXPECT_EQ(Verdict(*at.owner, at.offset, expected), "");
    }
    Located at = Locate("Map230_RomSw", 0);
    EXPECT_EQ(Verdict(*at.owner, at.offset, 2), "Map230_RomSw");
}

}  // namespace
