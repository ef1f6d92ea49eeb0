// Picture geometry: equal column widths, clamped scales, and full screen centred on the picture.
#include <gtest/gtest.h>
#include "frontend/geometry.h"

using namespace ombrix;

TEST(Geometry, AspectColumnsAreTheWholeNumberNearestEightSevenths) {
    const int expected[] = {0, 1, 2, 3, 5, 6, 7, 8, 9};
    for (int scale = 1; scale <= 8; ++scale) {
        EXPECT_EQ(Geometry_ColumnWidth(scale, true), expected[scale]) << scale;
        EXPECT_EQ(Geometry_ColumnWidth(scale, false), scale) << scale;
    }
}

TEST(Geometry, FullScreenCentresThePictureItself) {
    struct Case {
        int w, h;
        bool aspect;
        int rows, columns, x0, y0;
    } cases[] = {
        // The screen: margins were 112/144 and 16/48 with the border counted.
        {1280, 1024, false, 4, 4, 128, 32}, {1280, 1024, true, 4, 5, 0, 32},
        {1920, 1080, false, 4, 4, 448, 60}, {1920, 1080, true, 4, 5, 320, 60},
        {800, 600, false, 2, 2, 144, 60},   {256, 240, false, 1, 1, 0, 0},
    };
    for (const Case &c : cases) {
        Geometry g = Geometry_FullScreen(c.w, c.h, c.aspect);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.aspect ? " -a" : ""));
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.x0, c.x0);
        EXPECT_EQ(g.y0, c.y0);
        // Equal margins: what is left on the right equals the left (and below, above).
        EXPECT_EQ(g.surface_w - g.x0 - 256 * g.columns, g.x0);
        EXPECT_EQ(g.surface_h - g.y0 - 240 * g.rows, g.y0);
    }
}

TEST(Geometry, ScaleLargerThanTheScreenIsClamped) {
    struct Case {
        int scale, border;
        bool aspect;
        int w, h, want;
    } cases[] = {
        {8, 8, false, 1280, 1024, 4},                               // 2112 x 1984 would not fit
        {4, 8, false, 1280, 1024, 4},                               // fits: kept
        {5, 0, false, 1280, 1024, 4}, {4, 0, true, 1280, 1024, 4},  // 1280 wide exactly
        {4, 8, true, 1280, 1024, 3},                                // the border makes it 1320
        {8, 8, false, 100, 100, 1},                                 // nothing fits: the plain size
        {8, 8, false, 0, 0, 8},                                     // screen unknown: as asked
    };
    for (const Case &c : cases)
        EXPECT_EQ(Geometry_ClampScale(c.scale, c.border, c.aspect, c.w, c.h), c.want)
            << c.scale << " on " << c.w << "x" << c.h;
}

TEST(Geometry, WindowPutsThePictureTopLeftWithTheBorder) {
    Geometry g = Geometry_Window(3, 8, false);
    EXPECT_EQ(g.surface_w, 264 * 3);
    EXPECT_EQ(g.surface_h, 248 * 3);
    EXPECT_EQ(g.x0, 0);
    EXPECT_EQ(g.y0, 0);
    g = Geometry_Window(7, 0, true);
    EXPECT_EQ(g.columns, 8);
    EXPECT_EQ(g.surface_w, 256 * 8);
}
