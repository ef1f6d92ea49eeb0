// The interrupt-split fixtures: the backdrop bands of the last frame and the run of a fixture.
#include "tests/support/irq_split.h"
#include <gtest/gtest.h>
#include "core/state.h"
#include "headless/host.h"
#include "tests/support/support.h"

namespace ombrix::test {

void PrintTo(const Split &c, std::ostream *os) { *os << c.fixture; }

std::vector<std::pair<int, int>> Bands() {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < 240; ++y) {
        int colour = Headless.frame[y * 256 + 128] & 0x3F;
        if (bands.empty() || bands.back().second != colour) bands.push_back({y, colour});
    }
    return bands;
}

void ExpectSplit(const Split &s) {
    ASSERT_TRUE(RunImage(FixturePath(s.fixture), 6));
    ASSERT_EQ(MapperNo, s.board);
    // Every vertical blank ran the handler; the run ends as the sixth one starts.
    EXPECT_EQ(RAM[0x10], 5);
    EXPECT_EQ(Bands(), s.bands);
    EXPECT_EQ(RAM[0x12], s.irqs_per_frame);
    Headless_Reset();
}

}  // namespace ombrix::test
