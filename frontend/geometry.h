// Where the picture lands: the surface's size, the scale that fits, and the picture centred.
#pragma once

namespace ombrix {

struct Geometry {
    int surface_w = 0, surface_h = 0;  // the surface (the window, or the whole screen)
    int x0 = 0, y0 = 0;                // the picture's top-left corner on it
    int rows = 1;                      // surface rows per console row
    int columns = 1;                   // surface columns per console column, the same for all
};

// Needs a scale of 1 or more; the surface columns of each console column: the scale, or with
// aspect the whole number nearest to scale x 8/7, so every console pixel is equally wide.
int Geometry_ColumnWidth(int scale, bool aspect);
// Needs a size to fit; the largest scale (1 at least, limit at most) whose picture plus border
// fits width x height.
int Geometry_LargestFit(int width, int height, int border, bool aspect, int limit);
// Needs a scale; the window of that scale: the picture at its top-left, the border right and
// below.
Geometry Geometry_Window(int scale, int border, bool aspect);
// Needs the screen's size; the whole screen with the largest picture that fits it, the picture
// itself centred (the border is blank on black, so it takes no room there).
Geometry Geometry_FullScreen(int screen_w, int screen_h, bool aspect);
// Needs the scale asked for and the screen's size (0 x 0 when unknown); the scale to use: the
// one asked, or the largest whose window fits the screen, with a message on standard error.
int Geometry_ClampScale(int scale, int border, bool aspect, int screen_w, int screen_h);

}  // namespace ombrix
