// Board-4 derivatives through the running loop: a program arms each counter variant in
// vertical blank and changes the backdrop in its interrupt handler; the picture shows on which
// row each interrupt took effect and RAM how many came in a frame. Also board 74's written
// pattern ROM and board 119's pattern RAM on screen.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "core/state.h"
#include "headless/host.h"
#include "tests/support/irq_split.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

class MapperFourSplit : public testing::TestWithParam<Split> {};

TEST_P(MapperFourSplit, InterruptShowsOnItsRow) { ExpectSplit(GetParam()); }

const Split kSplits[] = {
    // Underflow: counter 99 asks at the end of line 99, the latch 99 again at line 199.
    {"mmc3like_underflow.nes", 44, {{0, 0x01}, {100, 0x11}, {200, 0x21}}, 2},
    // Zero: counter 100 asks at the end of the 100th counted line.
    {"mmc3like_zero.nes", 47, {{0, 0x01}, {100, 0x11}, {200, 0x21}}, 2},
    // Request counter: a vertical-blank reload counts line 0 (line 99); the reload after it
    // does not count (line 200).
    {"mmc3like_request.nes", 74, {{0, 0x01}, {100, 0x11}, {201, 0x21}}, 2},
    // Line 0 counts twice: counter 99 asks at the end of line 98, then latch 99 at line 198.
    {"mmc3like_line0.nes", 245, {{0, 0x01}, {99, 0x11}, {199, 0x21}}, 2},
    // Countdown with pending flag: counter 99 reaches 0 at line 98 and asks on line 99.
    {"mmc3like_pending.nes", 187, {{0, 0x01}, {100, 0x11}}, 1},
    // One-shot: 100 reaches 0 on line 99, then the counter is off until the next frame.
    {"mmc3like_oneshot.nes", 182, {{0, 0x01}, {100, 0x11}}, 1},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, MapperFourSplit, testing::ValuesIn(kSplits),
                         [](const testing::TestParamInfo<Split> &row) {
                             return "b" + std::to_string(row.param.board);
                         });

// Board 74 through the running loop: a program writes tile 0 of its pattern ROM and shows a
// screen of it; the frame-start refresh of the decoded patterns makes the tile appear. Board 4
// runs the same program with read-only pattern ROM.
TEST(Board74, WrittenPatternShowsOnScreen) {
    struct Run {
        const char *fixture;
        int colour;
    };
    for (Run r : {Run{"mmc3like_chrwrite74.nes", 0x16}, Run{"mmc3like_chrwrite4.nes", 0x0F}}) {
        SCOPED_TRACE(r.fixture);
        ASSERT_TRUE(RunImage(FixturePath(r.fixture), 3));
        EXPECT_EQ(Bands(), (std::vector<std::pair<int, int>>{{0, r.colour}}));
        EXPECT_EQ(Headless.frame[120 * 256 + 3] & 0x3F, r.colour);
        Headless_Reset();
    }
}

// Board 119 through the running loop: a program moves slots 0-1 onto the board's pattern RAM,
// writes tile 0 there and shows a screen of it. The tile is in the RAM (the image's pattern ROM
// is all zero, so a tile written there instead would leave the RAM empty).
TEST(Board119, PatternRamTileShowsOnScreen) {
    ASSERT_TRUE(RunImage(FixturePath("mmc3like_chrram119.nes"), 3));
    EXPECT_EQ(Bands(), (std::vector<std::pair<int, int>>{{0, 0x16}}));
    EXPECT_EQ(Headless.frame[120 * 256 + 3] & 0x3F, 0x16);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PPURAM[i], 0xFF) << "RAM byte " << i;
    Headless_Reset();
}

}  // namespace
