// Picture geometry: whole-number scales, equal column widths for the 8:7 aspect, centring.
#include "frontend/geometry.h"
#include <algorithm>
#include <cstdio>

namespace ombrix {

namespace {

constexpr int kWidth = 256, kHeight = 240;

int WindowWidth(int scale, int border, bool aspect) {
    return (kWidth + border) * Geometry_ColumnWidth(scale, aspect);
}
int WindowHeight(int scale, int border) { return (kHeight + border) * scale; }

}  // namespace

int Geometry_ColumnWidth(int scale, bool aspect) {
    // A console pixel is 8/7 as wide as it is high; a whole number of surface columns keeps
    // every one of them the same width, where a fractional width would make some wider.
    return aspect ? (scale * 8 + 3) / 7 : scale;
}

int Geometry_LargestFit(int width, int height, int border, bool aspect, int limit) {
    int scale = 1;
    while (scale < limit && WindowWidth(scale + 1, border, aspect) <= width &&
           WindowHeight(scale + 1, border) <= height)
        ++scale;
    return scale;
}

Geometry Geometry_Window(int scale, int border, bool aspect) {
    Geometry g;
    g.rows = scale;
    g.columns = Geometry_ColumnWidth(scale, aspect);
    g.surface_w = WindowWidth(scale, border, aspect);
    g.surface_h = WindowHeight(scale, border);
    return g;
}

Geometry Geometry_FullScreen(int screen_w, int screen_h, bool aspect) {
    Geometry g;
    g.rows = Geometry_LargestFit(screen_w, screen_h, 0, aspect, 64);
    g.columns = Geometry_ColumnWidth(g.rows, aspect);
    g.surface_w = std::max(screen_w, kWidth * g.columns);
    g.surface_h = std::max(screen_h, kHeight * g.rows);
    g.x0 = (g.surface_w - kWidth * g.columns) / 2;
    g.y0 = (g.surface_h - kHeight * g.rows) / 2;
    return g;
}

int Geometry_ClampScale(int scale, int border, bool aspect, int screen_w, int screen_h) {
    if (screen_w <= 0 || screen_h <= 0) return scale;
    if (WindowWidth(scale, border, aspect) <= screen_w && WindowHeight(scale, border) <= screen_h)
        return scale;
    int fits = Geometry_LargestFit(screen_w, screen_h, border, aspect, scale);
    std::fprintf(stderr, "Scale %d does not fit the %d x %d screen; using %d.\n", scale, screen_w,
                 screen_h, fits);
    return fits;
}

}  // namespace ombrix
