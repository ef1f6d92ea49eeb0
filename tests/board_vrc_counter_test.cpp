// The VRC boards' counters line by line: they run on all 263 lines whatever the picture unit
// does; the up-counters of 21, 23, 24, 25, 26, 73's cycle counter and 85's down-counter.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/24.h"
#include "mapper/25.h"
#include "mapper/26.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/counter_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const std::vector<CounterCase> &Cases() {
    static const std::vector<CounterCase> cases = {
        // --- 21: latch L asks 256 - L lines after the load ---
        {"b21 control 3 keeps counting",
         21,
         At(100, {{0xF000, 0x0C}, {0xF002, 0x0F}, {0xF004, 3}}),
         100,
         12,
         {},
         {103, 107, 111}},
        {"b21 control 2 asks once",
         21,
         At(100, {{0xF000, 0x0C}, {0xF002, 0x0F}, {0xF004, 2}}),
         100,
         40,
         {},
         {103}},
        {"b21 counts with rendering off and in vertical blank",
         21,
         At(240, {{0x2001, 0}, {0xF000, 0x0E}, {0xF002, 0x0F}, {0xF004, 3}}),
         240,
         30,
         {},
         {241, 243, 245, 247, 249, 251, 253, 255, 257, 259, 261, 0, 2, 4, 6}},
        {"b21 control 1 after a single request does not count",
         21,
         Join(At(100, {{0xF000, 0x0E}, {0xF002, 0x0F}, {0xF004, 2}}), At(110, {{0xF004, 1}})),
         100,
         20,
         {},
         {101}},
        {"b21 acknowledge bit 0 sets bit 1",
         21,
         Join(At(100, {{0xF000, 0x0E}, {0xF002, 0x0F}, {0xF004, 3}}), At(101, {{0xF003, 0}})),
         100,
         6,
         {},
         {101, 103, 105}},
        {"b21 acknowledge without bit 0 stops",
         21,
         Join(At(100, {{0xF000, 0x0E}, {0xF002, 0x0F}, {0xF004, 2}}), At(100, {{0xF003, 0}})),
         100,
         10,
         {},
         {}},
        {"b21 control 1 does not count", 21, At(100, {{0xF004, 1}}), 100, 300, {}, {}},
        {"b21 latch halves at F00F aliases",
         21,
         At(100, {{0xF0F0, 0x0D}, {0xF0F2, 0x0F}, {0xF0F4, 3}}),
         100,
         7,
         {},
         {102, 105}},
        {"b21 latch 0 needs 256 lines", 21, At(0, {{0xF004, 3}}), 0, 520, {}, {255, 511 - 263}},

        // --- 23: board 21's counter at $F000, $F004, $F008, $F00C ---
        {"b23 control 3 keeps counting",
         23,
         At(100, {{0xF000, 0x0C}, {0xF004, 0x0F}, {0xF008, 3}}),
         100,
         12,
         {},
         {103, 107, 111}},
        {"b23 acknowledge at F00C",
         23,
         Join(At(100, {{0xF000, 0x0E}, {0xF004, 0x0F}, {0xF008, 2}}), At(102, {{0xF00C, 0}})),
         100,
         10,
         {},
         {101}},
        {"b23 board 21 addresses do nothing",
         23,
         At(100, {{0xF002, 0x0F}, {0xF003, 3}, {0xF004, 3}}),
         100,
         300,
         {},
         {}},
        {"b23 a program that never writes Fxxx never asks", 23, {}, 0, 263 * 2, {}, {}},

        // --- 25: control arms, the acknowledge starts ---
        {"b25 control 2 without acknowledge never asks",
         25,
         At(100, {{0xF000, 0xFC}, {0xF002, 2}}),
         100,
         300,
         {},
         {}},
        {"b25 acknowledge starts counting",
         25,
         At(100, {{0xF000, 0xFC}, {0xF002, 2}, {0xF003, 0}}),
         100,
         9,
         {},
         {103, 107}},
        {"b25 control 3 bit 1 wins",
         25,
         At(100, {{0xF001, 0xFE}, {0xF002, 3}, {0xF003, 0}}),
         100,
         5,
         {},
         {101, 103}},
        {"b25 control 1 keeps state",
         25,
         Join(At(100, {{0xF000, 0xFE}, {0xF002, 2}, {0xF003, 0}}), At(102, {{0xF002, 1}})),
         100,
         6,
         {},
         {101, 103, 105}},
        {"b25 control 1 reloads counter",
         25,
         Join(At(100, {{0xF000, 0xFC}, {0xF002, 2}, {0xF003, 0}}), At(102, {{0xF002, 1}})),
         100,
         8,
         {},
         {105}},
        {"b25 control 0 stops",
         25,
         Join(At(100, {{0xF000, 0xFE}, {0xF002, 2}, {0xF003, 0}}), At(102, {{0xF002, 0}})),
         100,
         10,
         {},
         {101}},
        {"b25 acknowledge of state 0", 25, At(100, {{0xF002, 1}, {0xF003, 0}}), 100, 300, {}, {}},

        // --- 24: free-running ---
        {"b24 counter FE asks one line later and goes on",
         24,
         At(100, {{0xF000, 0xFE}, {0xF001, 2}}),
         100,
         6,
         {},
         {101, 103, 105}},
        {"b24 acknowledge without bit 0 stops",
         24,
         Join(At(100, {{0xF000, 0xFE}, {0xF001, 2}}), At(102, {{0xF002, 0}})),
         100,
         6,
         {},
         {101}},
        {"b24 acknowledge with bit 0 goes on",
         24,
         Join(At(100, {{0xF000, 0xFE}, {0xF001, 3}}), At(102, {{0xF002, 0}})),
         100,
         6,
         {},
         {101, 103, 105}},
        {"b24 control without bit 1 keeps the counter",
         24,
         Join(At(100, {{0xF000, 0xF0}, {0xF001, 2}}), At(101, {{0xF001, 1}, {0xF000, 0}})),
         100,
         300,
         {},
         {}},

        // --- 26: one-shot ---
        {"b26 counter FE asks on the next line and stops",
         26,
         At(100, {{0xF000, 0xFE}, {0xF002, 2}}),
         100,
         300,
         {},
         {100}},
        {"b26 latch FC asks after 3 lines",
         26,
         At(100, {{0xF000, 0xFC}, {0xF002, 2}}),
         100,
         300,
         {},
         {102}},
        {"b26 F001 enables without loading",
         26,
         Join(At(100, {{0xF000, 0xFE}, {0xF002, 2}}), At(110, {{0xF001, 1}})),
         100,
         20,
         {},
         {100, 110}},
        {"b26 F001 bit 0 clear stops",
         26,
         Join(At(100, {{0xF000, 0xF0}, {0xF002, 2}}), At(101, {{0xF001, 2}})),
         100,
         300,
         {},
         {}},

        // --- 73: 113 cycles a line, 16-bit wrap ---
        {"b73 counter FF00 asks on the third line",
         73,
         At(50, {{0x8000, 0}, {0x9000, 0}, {0xA000, 0x0F}, {0xB000, 0x0F}, {0xC000, 2}}),
         50,
         300,
         {},
         {52}},
        {"b73 wrap keeps low 16 bits",
         73,
         Join(At(50, {{0x8000, 0}, {0x9000, 0}, {0xA000, 0x0F}, {0xB000, 0x0F}, {0xC000, 2}}),
              At(60, {{0xC000, 2}})),
         50,
         700,
         {},
         {52, 113}},
        {"b73 nibbles use low 4 bits",
         73,
         At(50, {{0x8000, 0xF0}, {0x9000, 0x7F}, {0xA000, 0xFF}, {0xB000, 0xFF}, {0xC000, 0xFE}}),
         50,
         10,
         {},
         {50}},
        {"b73 enable bit 1 only",
         73,
         At(50, {{0xB000, 0x0F}, {0xA000, 0x0F}, {0xC000, 0xFD}}),
         50,
         300,
         {},
         {}},

        // --- 85: down-counter, complemented latch ---
        {"b85 E010 FF and F000 2 ask on the next line",
         85,
         At(100, {{0xE010, 0xFF}, {0xF000, 2}}),
         100,
         300,
         {},
         {100}},
        {"b85 v FC asks on the fourth line",
         85,
         At(100, {{0xE010, 0xFC}, {0xF000, 2}}),
         100,
         300,
         {},
         {103}},
        {"b85 F010 restarts from the bit of F000",
         85,
         Join(At(100, {{0xE010, 0xFC}, {0xF000, 3}}), At(110, {{0xF010, 0}})),
         100,
         300,
         {},
         {103, 113}},
        {"b85 F010 after bit 0 clear stays off",
         85,
         Join(At(100, {{0xE010, 0xFC}, {0xF000, 2}}), At(110, {{0xF010, 0}})),
         100,
         300,
         {},
         {103}},
        {"b85 F000 bit 1 clear does not count",
         85,
         At(100, {{0xE010, 0xFF}, {0xF000, 1}}),
         100,
         300,
         {},
         {}},
        {"b85 decoding by F030", 85, At(100, {{0xEFDF, 0xFE}, {0xFFCF, 2}}), 100, 300, {}, {101}},
    };
    // The reference stays valid for the whole run, since the vector is never destroyed before the
    // program ends.
    return cases;
}

// The writes of a case are made once, on the first pass over their line.
void CheckVrcCase(const CounterCase &c) {
    // The counter bytes these inits leave alone, at their program-start value.
    Map25_IRQ_State = Map25_IRQ_Count = Map25_IRQ_Latch = 0;
    // A free-running case ends with its counter still on. Without this a later row that expects no
    // request, or one counted from a known value, would depend on which case ran before it.
    Map24_IRQ_State = Map24_IRQ_Count = Map24_IRQ_Latch = 0;
    // For board 26 only the latch is cleared here; Board26LatchKeptThroughReset shows that it
    // outlives a load.
    Map26_IRQ_Latch = 0;
    // A failed ASSERT returns from this helper at once, so the writes below never go to a board
    // that did not load.
    ASSERT_EQ(LoadImage(MakeBoardImage(c.board, 8, 16)), 0);
    // The same addresses mean different registers on different boards, so the rows are only valid
    // on the board they name.
    ASSERT_EQ(MapperNo, c.board);
    K6502_Write(0x2001, 0x18);
    EXPECT_EQ(RequestLinesOnce(c.writes, c.first_line, c.lines, c.acknowledge), c.requests);
}

// A new case is one more row in Cases(). The checker does not branch on the board, so whatever is
// added to it has to hold for all seven.
COUNTER_CASES(VrcCounters, RequestLines, Cases(), CheckVrcCase);

// Boards 24 and 25 keep counting through a reset of the board: their inits leave the counter.
TEST(VrcCounters, CounterKeptThroughReset) {
    // Both boards give the same request lines once started, so one expectation serves the two;
    // only the way to start them differs.
    for (int board : {24, 25}) {
        SCOPED_TRACE("board " + std::to_string(board));
        ASSERT_EQ(LoadImage(MakeBoardImage(board, 8, 16)), 0);
        // On board 24 the control write with bit 1 starts the count by itself.
        if (board == 24) {
            K6502_Write(0xF000, 0xFE);
            K6502_Write(0xF001, 2);
        } else {
            // On board 25 control 2 only arms the counter. The write to $F003 starts it; without
            // that last write no request would ever come, as the table's first board 25 row shows.
            K6502_Write(0xF000, 0xFE);
            K6502_Write(0xF002, 2);
            K6502_Write(0xF003, 0);
        }
        // Nothing is written after this second load, so any request below comes from what was set
        // up before it.
        ASSERT_EQ(LoadImage(MakeBoardImage(board, 8, 16)), 0);
        EXPECT_EQ(RequestLines({}, 100, 4), (std::vector<int>{101, 103}));
    }
}

// Board 26's latch is not set by its init.
TEST(VrcCounters, Board26LatchKeptThroughReset) {
    ASSERT_EQ(LoadImage(MakeBoardImage(26, 8, 16)), 0);
    // Only the latch is written; the counter is not enabled before the reload.
    K6502_Write(0xF000, 0xFC);
    ASSERT_EQ(LoadImage(MakeBoardImage(26, 8, 16)), 0);
    EXPECT_EQ(RequestLines({{100, 0xF002, 2}}, 100, 10), (std::vector<int>{102}));
}

}  // namespace
