// Widening a picture row: every surface column of each console pixel, and nothing beside the row.
#include <gtest/gtest.h>
#include <vector>
#include "frontend/scale.h"

using namespace ombrix;

TEST(Scale, EveryWidthFillsItsRunsExactlyAndStaysInsideTheRow) {
    // Neighbours differ in their low byte and carry high bits (the backdrop marker), so a run
    // that spills into the next, or a high byte let through, shows.
    uint16_t row[256];
    for (int x = 0; x < 256; ++x) row[x] = static_cast<uint16_t>((x % 3 ? 0x8000 : 0x4100) | x);
    constexpr int kGuard = 16;
    constexpr uint8_t kUntouched = 0xEE;  // no low byte of the row above
    for (int columns : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 16, 17, 23}) {
        SCOPED_TRACE(columns);
        std::vector<uint8_t> surface(kGuard + 256 * columns + kGuard, kUntouched);
        Scale_Row(surface.data() + kGuard, row, columns);
        int wrong = 0, outside = 0;
        for (size_t i = 0; i < surface.size(); ++i) {
            const int at = static_cast<int>(i) - kGuard;
            if (at < 0 || at >= 256 * columns)
                outside += surface[i] != kUntouched;
            else
                wrong += surface[i] != (row[at / columns] & 0xFF);
        }
        EXPECT_EQ(wrong, 0) << "surface columns not their console pixel's low byte";
        EXPECT_EQ(outside, 0) << "bytes written beside the row (the border or the bars)";
    }
}
