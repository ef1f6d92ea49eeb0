// The board-test harness: a case is a board, an image size, the writes made and the windows,
// pattern slots and name tables expected after them; a counter case is writes by scanline and
// the lines whose end asks for an interrupt.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>
#include "tests/support/support.h"

namespace ombrix::test {

using Pages = std::vector<int>;

struct Poke {
    uint16_t addr;
    uint8_t value;
};

// Name tables on pattern ROM read Vrom(page); pattern slots on PPU memory page k read Ram(k).
constexpr int Vrom(int page) { return 2000 + page; }

// The usual expectations (images of 8 x 16 KB program, 16 x 8 KB pattern ROM). Defined
// here, inline, so that a test file's own static table may use them: an inline variable is
// initialised before the later definitions of every file that includes it.
Pages PageRun(int first, int count);
inline const Pages kFirstLast = {0, 1, 14, 15};
inline const Pages kChr0 = {0, 1, 2, 3, 4, 5, 6, 7};
inline const Pages kRamPattern = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)};
inline const Pages kHorizontal = {8, 8, 9, 9};
inline const Pages kVertical = {8, 9, 8, 9};
inline const Pages kScreenA = {8, 8, 8, 8};
inline const Pages kScreenB = {9, 9, 9, 9};

// What a case expects behind $6000: SRAMBANK on the cartridge RAM, a program page (0, 1,
// ...), or no check at all (the default).
constexpr int kCartRam = -1;
constexpr int kSramUnchecked = -2;

struct BoardCase {
    const char *name;  // shown by ctest: letters, digits, spaces and underscores
    int board;
    uint8_t prg16 = 8;
    uint8_t chr8 = 16;
    uint8_t flags6 = 0;  // header bits 0-3: mirroring, battery, trainer, four screens
    std::vector<Poke> earlier_run = {};  // writes of a previous run of the same board
    std::vector<Poke> writes = {};
    Pages prg;                  // 8 KB program page in each window (see ProgramWindowPages)
    Pages chr;                  // pattern page in each of slots 0-7 (see PatternSlots)
    Pages nametables;           // PPURAM page, or Vrom(pattern page), behind each name table
    int sram = kSramUnchecked;  // program page behind SRAMBANK, or kCartRam
};

// Writes made of five one-bit stores to one address (a serial register, bit 0 first).
std::vector<Poke> Serial(uint16_t addr, uint8_t value);
// The write lists one after the other.
std::vector<Poke> Then(std::initializer_list<std::vector<Poke>> parts);

// What gtest prints for a case: its board and name, not its bytes.
void PrintTo(const BoardCase &c, std::ostream *os);

// The name-table pages behind PPUBANK[8..11], with Vrom(page) for pattern ROM pages.
Pages NameTables();
// The writes as " $8000=$05 ...", for traces.
std::string Writes(const std::vector<Poke> &writes);
// Loads the case's image (after its earlier run), makes its writes, checks all three layouts
// (and $6000 when the case asks) with a trace that names the case, its image and its writes.
void CheckBoardCase(const BoardCase &c);
// The text with every character other than a letter or digit as '_': a name gtest accepts.
std::string TestNameOf(const char *text);
// "b22_power_on": the board number and the case name with every other character as '_'.
std::string BoardCaseName(const testing::TestParamInfo<BoardCase> &info);

// One named ctest case per table row: BOARD_CASES(Board22, kBoard22Cases);
#define BOARD_CASES(Suite, cases)                                              \
    class Suite : public testing::TestWithParam<::ombrix::test::BoardCase> {}; \
    TEST_P(Suite, Layout) { ::ombrix::test::CheckBoardCase(GetParam()); }      \
    INSTANTIATE_TEST_SUITE_P(Rows, Suite, testing::ValuesIn(cases), ::ombrix::test::BoardCaseName)

// The same with fresh() run before each case: for boards whose state outlives a reset, so
// that every case starts as the first run since the program started.
#define BOARD_CASES_FRESH(Suite, cases, fresh)                                 \
    class Suite : public testing::TestWithParam<::ombrix::test::BoardCase> {}; \
    TEST_P(Suite, Layout) {                                                    \
        fresh();                                                               \
        ::ombrix::test::CheckBoardCase(GetParam());                            \
    }                                                                          \
    INSTANTIATE_TEST_SUITE_P(Rows, Suite, testing::ValuesIn(cases), ::ombrix::test::BoardCaseName)

// --- Counters, line by line. ---

struct LineWrite {
    int line;
    uint16_t addr;  // $2001 sets the rendering bits, as a game would
    uint8_t value;
};

// Runs `lines` scanlines from first_line (wrapping after 262), each as the loop would call the
// board: writes listed for a line happen while it runs, then MapperHSync. Gives the lines at
// whose end an interrupt was asked for; `acknowledge`, when given, runs after each request (the
// interrupt handler's writes).
std::vector<int> RequestLines(const std::vector<LineWrite> &writes, int first_line, int lines,
                              const std::vector<Poke> &acknowledge = {});
// The same, with each write made only on the first pass over its line, so that a run may span
// frames without the writes arming the counter again.
std::vector<int> RequestLinesOnce(const std::vector<LineWrite> &writes, int first_line, int lines,
                                  const std::vector<Poke> &acknowledge = {});

}  // namespace ombrix::test
