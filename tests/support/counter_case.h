// Counter cases: a board, the writes made line by line, and the lines whose end asks for an
// interrupt; each family's table keeps only its rows and the check that runs them.
#pragma once
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>
#include "tests/support/board_case.h"

namespace ombrix::test {

struct CounterCase {
    const char *name;  // shown by ctest: letters, digits, spaces and underscores
    int board;
    std::vector<LineWrite> writes;
    int first_line;
    int lines;
    std::vector<Poke> acknowledge;  // the interrupt handler's writes after each request
    std::vector<int> requests;      // the lines at whose end an interrupt was asked for
};

// The pokes as writes made on one line, in their order.
std::vector<LineWrite> At(int line, const std::vector<Poke> &pokes);
// The writes of a, then those of b.
std::vector<LineWrite> Join(std::vector<LineWrite> a, const std::vector<LineWrite> &b);

// What gtest prints for a case: its name, not its bytes.
void PrintTo(const CounterCase &c, std::ostream *os);
// The case name as gtest accepts it (see TestNameOf).
std::string CounterCaseName(const testing::TestParamInfo<CounterCase> &info);

// One named ctest case per table row, run by the family's check:
// COUNTER_CASES(VrcCounters, RequestLines, Cases(), CheckVrcCase);
#define COUNTER_CASES(Suite, Test, cases, check)                                 \
    class Suite : public testing::TestWithParam<::ombrix::test::CounterCase> {}; \
    TEST_P(Suite, Test) { check(GetParam()); }                                   \
    INSTANTIATE_TEST_SUITE_P(Lines, Suite, testing::ValuesIn(cases),             \
                             ::ombrix::test::CounterCaseName)

}  // namespace ombrix::test
