// The VRC boards through the running loop: a program arms each counter in vertical blank and
// changes the backdrop in its interrupt handler; the picture shows on which row each interrupt
// took effect and RAM how many came in a frame. These counters run on every line, vertical
// blank included: armed on line 243, a count of 120 lines ends on line 99.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "tests/support/irq_split.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

class VrcSplit : public testing::TestWithParam<Split> {};

TEST_P(VrcSplit, InterruptShowsOnItsRow) { ExpectSplit(GetParam()); }

const Split kSplits[] = {
    // Up-counter with acknowledge (21, 23): latch 136, control 3, again 120 lines later.
    {"vrc_21.nes", 21, {{0, 0x01}, {100, 0x11}, {220, 0x21}}, 2},
    {"vrc_23.nes", 23, {{0, 0x01}, {100, 0x11}, {220, 0x21}}, 2},
    // Free-running up-counter (24) and the one started by the acknowledge write (25).
    {"vrc_24.nes", 24, {{0, 0x01}, {100, 0x11}, {220, 0x21}}, 2},
    {"vrc_25.nes", 25, {{0, 0x01}, {100, 0x11}, {220, 0x21}}, 2},
    // One-shot up-counter: asks when it holds $FE, a line early, and stops.
    {"vrc_26.nes", 26, {{0, 0x01}, {99, 0x11}}, 1},
    // Cycle counter: 113 cycles a line, one request, then stopped.
    {"vrc_73.nes", 73, {{0, 0x01}, {100, 0x11}}, 1},
    // Down-counter restarted by the handler through $F010.
    {"vrc_85.nes", 85, {{0, 0x01}, {100, 0x11}, {220, 0x21}}, 2},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, VrcSplit, testing::ValuesIn(kSplits),
                         [](const testing::TestParamInfo<Split> &row) {
                             return "b" + std::to_string(row.param.board);
                         });

}  // namespace
