// The scanline counters of the board-4 derivatives, line by line: underflow, zero, board 4's
// request counter on board 74, line-0, the countdown with pending flag and the one-shot; and
// two boards' routines run alternately without touching each other's state.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/187.h"
#include "mapper/189.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/counter_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Goes to 0x2001. The counters here move just on lines drawn with rendering on, so a case that
// forgot this write would expect requests that cannot come.
constexpr uint8_t kShow = 0x18;  // background and sprites

// Rendering on from the first line of a run, then the arming writes.
std::vector<LineWrite> Shown(int line, std::vector<Poke> pokes) {
    return Join(At(line, {{0x2001, kShow}}), At(line, pokes));
}

const std::vector<CounterCase> &Cases() {
    static const std::vector<CounterCase> cases = {
        // --- Underflow: counter N asks at the end of the (N + 1)-th counted line ---
        {"b44 counter 0 asks at once then every latch plus 1",
         44,
         Shown(10, {{0xC000, 0}, {0xC001, 5}, {0xE001, 0}}),
         10,
         21,
         {},
         {10, 16, 22, 28}},
        {"b44 counter 3 asks on the fourth line",
         44,
         Shown(20, {{0xC000, 3}, {0xC001, 0xFF}, {0xE001, 0}}),
         20,
         40,
         {},
         {23}},
        {"b44 rendering off counts nothing",
         44,
         Join(At(20, {{0x2001, 0x00}, {0xC000, 3}, {0xE001, 0}}), {}),
         20,
         200,
         {},
         {}},
        {"b44 lines 240 to 262 not counted",
         44,
         Shown(238, {{0xC000, 3}, {0xC001, 0xFF}, {0xE001, 0}}),
         238,
         30,
         {},
         {1}},
        {"b44 disable stops counting",
         44,
         Join(Shown(20, {{0xC000, 3}, {0xC001, 2}, {0xE001, 0}}), At(25, {{0xE000, 0}})),
         20,
         40,
         {},
         {23}},
        {"b44 latch 0 asks on every counted line",
         44,
         Shown(20, {{0xC000, 0}, {0xC001, 0}, {0xE001, 0}}),
         20,
         4,
         {},
         {20, 21, 22, 23}},
        {"b44 latch loaded only on expiry",
         44,
         Join(Shown(20, {{0xC000, 1}, {0xC001, 9}, {0xE001, 0}}), At(21, {{0xC001, 2}})),
         20,
         10,
         {},
         {21, 24, 27}},
        {"b45 same registers",
         45,
         Shown(20, {{0xC000, 2}, {0xC001, 1}, {0xFFFF, 0}}),
         20,
         10,
         {},
         {22, 24, 26, 28}},
        {"b49 same registers",
         49,
         Shown(20, {{0xDFFE, 2}, {0xDFFF, 0}, {0xE001, 0}}),
         20,
         6,
         {},
         {22, 23, 24, 25}},
        {"b114 same registers",
         114,
         Shown(20, {{0xC000, 0}, {0xC001, 3}, {0xE001, 0}}),
         20,
         10,
         {},
         {20, 24, 28}},
        {"b114 6000 reset clears the counter",
         114,
         Join(Shown(20, {{0xC000, 5}, {0xE001, 0}}), At(21, {{0x6000, 0}})),
         20,
         40,
         {},
         {}},
        {"b115 C000 also enables",
         115,
         Shown(20, {{0xC001, 1}, {0xC000, 2}}),
         20,
         7,
         {},
         {22, 24, 26}},
        {"b116 C000 also enables",
         116,
         Shown(20, {{0xC001, 1}, {0xC000, 2}}),
         20,
         7,
         {},
         {22, 24, 26}},
        {"b116 E000 disables",
         116,
         Join(Shown(20, {{0xC000, 2}}), At(21, {{0xE000, 0}})),
         20,
         7,
         {},
         {}},
        {"b118 same registers",
         118,
         Shown(20, {{0xC000, 1}, {0xC001, 1}, {0xE001, 0}}),
         20,
         5,
         {},
         {21, 23}},
        {"b119 E000 reloads the counter",
         119,
         Join(Join(Shown(20, {{0xC001, 5}, {0xC000, 0}, {0xE001, 0}}), At(21, {{0xE000, 0}})),
              At(30, {{0xE001, 0}})),
         20,
         20,
         {},
         {20, 35}},
        {"b248 C001 enables 190 lines", 248, Shown(0, {{0xC001, 0}}), 0, 240, {}, {190}},
        {"b248 C000 disables and E001 does nothing",
         248,
         Join(Shown(0, {{0xC001, 0}}), At(100, {{0xC000, 0}, {0xE001, 0}})),
         0,
         240,
         {},
         {}},
        {"b100 E001 enables",
         100,
         Shown(20, {{0xC000, 1}, {0xC001, 0}, {0xE001, 0}}),
         20,
         4,
         {},
         {21, 22, 23}},
        {"b112 registers",
         112,
         Join(Shown(20, {{0xC000, 1}, {0xC001, 1}, {0xE001, 0}}), At(24, {{0xE000, 1}})),
         20,
         10,
         {},
         {21, 23}},

        // --- Zero: counter N asks at the end of the N-th counted line; 0 gives 256 ---
        {"b47 counter 1 asks on the next line",
         47,
         Shown(20, {{0xC000, 1}, {0xC001, 3}, {0xE001, 0}}),
         20,
         8,
         {},
         {20, 23, 26}},
        {"b47 counter 0 needs 256 counted lines",
         47,
         Shown(0, {{0xC000, 0}, {0xC001, 0}, {0xE001, 0}}),
         0,
         263 + 20,
         {},
         {15}},
        {"b47 rendering off", 47, At(20, {{0x2001, 0}, {0xC000, 1}, {0xE001, 0}}), 20, 50, {}, {}},
        {"b189 exact addresses",
         189,
         Join(Shown(20, {{0xC000, 2}, {0xC001, 2}, {0xE001, 0}, {0xC002, 9}}),
              At(25, {{0xE000, 0}})),
         20,
         10,
         {},
         {21, 23}},
        {"b189 aliases are not registers",
         189,
         Shown(20, {{0xC000, 2}, {0xE003, 0}}),
         20,
         10,
         {},
         {}},

        // --- Board 4's request counter on board 74 ---
        {"b74 request repeats until acknowledged",
         74,
         Shown(10, {{0xC000, 3}, {0xC001, 0}, {0xE001, 0}}),
         10,
         7,
         {},
         {13, 14, 15, 16}},
        {"b74 acknowledged each time",
         74,
         Shown(10, {{0xC000, 3}, {0xC001, 0}, {0xE001, 0}}),
         10,
         12,
         {{0xE000, 0}, {0xE001, 0}},
         {13, 17, 21}},
        {"b74 latch 0 asks on every counted line",
         74,
         Shown(10, {{0xC000, 0}, {0xC001, 0}, {0xE001, 0}}),
         10,
         4,
         {{0xE000, 0}, {0xE001, 0}},
         {10, 11, 12, 13}},
        {"b74 rendering off holds the reload",
         74,
         Join(At(10, {{0x2001, 0}, {0xC000, 2}, {0xC001, 0}, {0xE001, 0}}),
              At(20, {{0x2001, kShow}})),
         10,
         14,
         {{0xE000, 0}, {0xE001, 0}},
         {22}},
        {"b74 reload in vertical blank counts line 0",
         74,
         Shown(250, {{0xC000, 3}, {0xC001, 0}, {0xE001, 0}}),
         250,
         30,
         {{0xE000, 0}, {0xE001, 0}},
         {2, 6, 10, 14}},

        // --- Line-0 counter (245, 249): line 0 counts twice, the request is held ---
        {"b245 counter 1 asks on line 0",
         245,
         Shown(262, {{0xC000, 1}, {0xC001, 5}, {0xE001, 0}}),
         262,
         8,
         {{0xE001, 0}},
         {0, 6}},
        {"b245 counter 2 asks at end of line 1",
         245,
         Shown(262, {{0xC000, 2}, {0xC001, 0xFF}, {0xE001, 0}}),
         262,
         8,
         {{0xE001, 0}},
         {1}},
        {"b245 counter 0 on line 0",
         245,
         Shown(262, {{0xC000, 0}, {0xC001, 0xFF}, {0xE001, 0}}),
         262,
         8,
         {{0xE001, 0}},
         {0}},
        {"b245 latch 0 asks on every line",
         245,
         Shown(20, {{0xC000, 0}, {0xC001, 0}, {0xE001, 0}}),
         20,
         4,
         {{0xE001, 0}},
         {20, 21, 22, 23}},
        {"b245 request held on every line",
         245,
         Shown(20, {{0xC000, 1}, {0xC001, 0xFF}, {0xE001, 0}}),
         20,
         5,
         {},
         {21, 22, 23, 24}},
        {"b245 held through rendering off and vertical blank",
         245,
         Join(Shown(238, {{0xC000, 0}, {0xC001, 0xFF}, {0xE001, 0}}), At(239, {{0x2001, 0}})),
         238,
         5,
         {},
         {238, 239, 240, 241, 242}},
        {"b245 any counter write clears the request",
         245,
         Join(Shown(20, {{0xC000, 0}, {0xC001, 0xFF}, {0xE001, 0}}), At(22, {{0xC001, 0xFF}})),
         20,
         5,
         {},
         {20, 21}},
        {"b245 disabled counts nothing",
         245,
         Shown(262, {{0xC000, 1}, {0xE000, 0}}),
         262,
         30,
         {},
         {}},
        {"b249 counter 1 asks on line 0",
         249,
         Shown(262, {{0xC800, 1}, {0xC801, 5}, {0xE801, 0}}),
         262,
         8,
         {{0xE001, 0}},
         {0, 6}},
        {"b249 E000 clears and disables",
         249,
         Join(Shown(20, {{0xC000, 0}, {0xC001, 0xFF}, {0xE001, 0}}), At(22, {{0xE000, 0}})),
         20,
         5,
         {},
         {20, 21}},

        // --- Board 187: countdown with pending flag ---
        {"b187 pending until a register write",
         187,
         Shown(10, {{0xC000, 3}, {0xE001, 0}}),
         10,
         6,
         {},
         {13, 14, 15}},
        {"b187 E000 clears and disables",
         187,
         Shown(10, {{0xC000, 3}, {0xE001, 0}}),
         10,
         300,
         {{0xE000, 0}},
         {13}},
        // After the request the counter is FF: 255 counted lines down to 0, the next one asks.
        {"b187 E001 restarts from FF",
         187,
         Shown(10, {{0xC000, 3}, {0xE003, 0}}),
         10,
         263 * 2,
         {{0xE001, 0}},
         {13, 29}},
        {"b187 latch never loaded",
         187,
         Shown(10, {{0xC001, 2}, {0xC000, 0}, {0xE001, 0}}),
         10,
         4,
         {{0xE002, 0}},
         {10}},
        {"b187 rendering off",
         187,
         At(10, {{0x2001, 0}, {0xC000, 0}, {0xE001, 0}}),
         10,
         50,
         {},
         {}},

        // --- Board 182: one-shot, lines 0-240 ---
        {"b182 asks once and disables", 182, Shown(10, {{0xE003, 3}}), 10, 100, {}, {12}},
        {"b182 counts line 240", 182, Shown(239, {{0xE003, 2}}), 239, 5, {}, {240}},
        {"b182 not line 241", 182, Shown(240, {{0xE003, 2}}), 240, 30, {}, {0}},
        {"b182 new E003 for the next request",
         182,
         Join(Shown(10, {{0xE003, 2}}), At(20, {{0xE003, 1}})),
         10,
         20,
         {},
         {11, 20}},
        {"b182 rendering off", 182, At(10, {{0x2001, 0}, {0xE003, 2}}), 10, 50, {}, {}},
        {"b182 decoding by F003",
         182,
         Shown(10, {{0xEFFF, 2}, {0xE000, 1}, {0xF003, 1}}),
         10,
         5,
         {},
         {11}},
    };
    return cases;
}

// Every case runs with the writes made once; within one frame the every-pass run of the
// shared harness sees the same lines.
void CheckMapperFourCase(const CounterCase &c) {
    // A fresh load puts the board back to its start state, so a case does not depend on the one
    // run before it. The exception is the board 187 flag, which is set by hand below.
    ASSERT_EQ(LoadImage(MakeBoardImage(c.board, 8, 16)), 0);
    // The writes and expected lines make sense for this one board only, so the case stops here if
    // another board was set up.
    ASSERT_EQ(MapperNo, c.board);
    Map187_IRQ_Occur = 0;  // program-start value; its init leaves it
    // This run covers every case, including those that go on into the next frame, because the
    // writes are not repeated when their line number comes round again.
    EXPECT_EQ(RequestLinesOnce(c.writes, c.first_line, c.lines, c.acknowledge), c.requests);
    if (c.lines <= 263 - c.first_line) {
        // The first run has moved the counter and may have left it enabled, so the second needs
        // its own load to start from the same state.
        ASSERT_EQ(LoadImage(MakeBoardImage(c.board, 8, 16)), 0);
        // Needed again, since the first run can end with the request still pending and loading the
        // board does not clear it.
        Map187_IRQ_Occur = 0;
        EXPECT_EQ(RequestLines(c.writes, c.first_line, c.lines, c.acknowledge), c.requests);
    }
}

COUNTER_CASES(MapperFourCounters, RequestLines, Cases(), CheckMapperFourCase);

// Board 187's pending flag survives a reset of the board: the interrupt keeps being asked.
TEST(Board187, PendingFlagKeptThroughReset) {
    // The first load only puts board 187 in place; the second, after the flag is set, is the reset
    // under test.
    ASSERT_EQ(LoadImage(MakeBoardImage(187, 8, 16)), 0);
    Map187_IRQ_Occur = 0xFF;
    ASSERT_EQ(LoadImage(MakeBoardImage(187, 8, 16)), 0);
    // With rendering off the counter cannot expire, and no counter register is written that would
    // clear the flag. A request on both lines can therefore come only from the value set before
    // the second load.
    EXPECT_EQ(RequestLines(At(10, {{0x2001, 0}}), 10, 2), (std::vector<int>{10, 11}));
}

// --- Two boards, one state each ---

struct Hooks {
    // Copies of the global hook pointers as they stood right after the board was loaded. They stay
    // callable once another board has replaced the globals, which lets two boards run side by
    // side.
    MapperWriteFunc write;
    MapperVoidFunc hsync;
};

// Loading replaces the global hooks, so the pointers must be copied before the next call. It also
// runs the board's init, which gives a counter moved by an earlier run its start state again.
Hooks Load(int board) {
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(LoadImage(MakeBoardImage(board, 8, 16)), 0);
    return {MapperWrite, MapperHSync};
}

// Lines first .. first + lines - 1 for one or two boards, each with its own writes, each
// board's hook called as the loop would; gives each board's request lines.
std::vector<std::vector<int>> RunBoards(const std::vector<Hooks> &boards,
                                        const std::vector<std::vector<Poke>> &arm, int lines) {
    std::vector<std::vector<int>> requests(boards.size());
    // Rendering is switched on once for the whole run, after the boards have been loaded, since
    // the callers load them while building the arguments.
    K6502_Write(0x2001, kShow);
    for (int line = 0; line < lines; ++line) {
        // No picture loop runs here, so the line number that the hooks go by is set by hand.
        PPU_Scanline = static_cast<uint16_t>(line);
        for (size_t b = 0; b < boards.size(); ++b) {
            if (line == 0)
                for (Poke p : arm[b]) boards[b].write(p.addr, p.value);
            // 1 means no request, and a hook asks by setting 0. Setting it back before each call
            // keeps one board's request from being recorded for the other as well.
            IRQ_State = 1;
            boards[b].hsync();
            if (IRQ_State == 0) requests[b].push_back(line);
        }
    }
    return requests;
}

// Boards that share counter code, run alternately line by line, count exactly as each does
// alone: neither board's routines reach the other's state.
TEST(MapperFourCounters, BoardsKeepTheirOwnState) {
    struct Pair {
        int a, b;
        std::vector<Poke> arm_a, arm_b;
    };
    // The two boards of a pair get different start and reload values; with equal ones, a counter
    // shared by mistake would be harder to notice. Board 44 with counter 2 and latch 4 asks on 2,
    // 7, 12 and so on, board 118 with counter 7 and latch 1 on 7, 9, 11 and so on. Boards 115 and
    // 116 need no 0xE001 write, as 0xC000 also enables their counters.
    const std::vector<Pair> pairs = {
        {4, 74, {{0xC000, 3}, {0xC001, 0}, {0xE001, 0}}, {{0xC000, 5}, {0xC001, 0}, {0xE001, 0}}},
        {44, 118, {{0xC000, 2}, {0xC001, 4}, {0xE001, 0}}, {{0xC000, 7}, {0xC001, 1}, {0xE001, 0}}},
        {47, 189, {{0xC000, 2}, {0xC001, 4}, {0xE001, 0}}, {{0xC000, 5}, {0xC001, 3}, {0xE001, 0}}},
        {245,
         249,
         {{0xC000, 2}, {0xC001, 4}, {0xE001, 0}},
         {{0xC000, 6}, {0xC001, 3}, {0xE001, 0}}},
        {115, 116, {{0xC000, 2}, {0xC001, 4}}, {{0xC000, 6}, {0xC001, 1}}},
    };
    for (const Pair &p : pairs) {
        SCOPED_TRACE("boards " + std::to_string(p.a) + " and " + std::to_string(p.b));
        // The reference run: one board by itself, hence the single list at index 0. Its 40 lines
        // stay within one frame.
        std::vector<int> alone_a = RunBoards({Load(p.a)}, {p.arm_a}, 40)[0];
        std::vector<int> alone_b = RunBoards({Load(p.b)}, {p.arm_b}, 40)[0];
        // Two boards that never ask would agree in any order of running and prove nothing.
        ASSERT_FALSE(alone_a.empty());
        // If both gave the same lines alone, a mix-up of their states could go unseen in the
        // comparison below.
        ASSERT_NE(alone_a, alone_b);
        // Both boards are loaded anew, as the runs alone have moved their counters, and both loads
        // come before the first line is run.
        Hooks a = Load(p.a);
        Hooks b = Load(p.b);  // b's init leaves a's state as a's init set it
        // On each line a's hook is called and then b's, so state shared between them would be
        // changed by the other board between two calls and shift the request lines.
        std::vector<std::vector<int>> both = RunBoards({a, b}, {p.arm_a, p.arm_b}, 40);
        EXPECT_EQ(both[0], alone_a);
        EXPECT_EQ(both[1], alone_b);
    }
}

}  // namespace
