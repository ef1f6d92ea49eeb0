// Frame presentation: the picture's low bytes at the surface's top-left, rows by its pitch.
#include <gtest/gtest.h>
#include <vector>
#include "core/host.h"
#include "core/palette.h"
#include "core/state.h"
#include "frontend/frontend.h"

using namespace ombrix;

TEST(Video, CopiesLowBytesRowByPitchAndLeavesTheBorder) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A one-pixel border: a surface row is longer than a picture row.
    screen = SDL_SetVideoMode(257, 241, 8, SDL_HWPALETTE);
    ASSERT_NE(screen, nullptr);
    // SDL may pad a row, so the pitch can exceed the width; the checks below step by pitch, not by
    // 257.
    ASSERT_GE(screen->pitch, 257);
    // Filled before the frame is loaded, so that a write outside the picture shows up as a changed
    // border byte.
    SDL_FillRect(screen, nullptr, 0xEE);
    // The high byte is nonzero and each row starts 3 further on, so a wrong byte or a slipped row
    // shows: x = 5, y = 2 holds 0x810B and must arrive as 0x0B.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
            WorkFrame[y * 256 + x] = static_cast<uint16_t>(0x8100 | ((x + 3 * y) & 0xFF));

    Ombrix_LoadFrame();

    ASSERT_EQ(SDL_LockSurface(screen), 0);
    const uint8_t *pixels = static_cast<const uint8_t *>(screen->pixels);
    int wrong = 0, border = 0;
    for (int y = 0; y < 241; ++y) {
        const uint8_t *row = pixels + y * screen->pitch;
        for (int x = 0; x < 257; ++x) {
            // Column 256 and row 240 lie just past the 256 x 240 picture.
            if (y == 240 || x == 256)
                border += row[x] != 0xEE;
            else
                wrong += row[x] != ((x + 3 * y) & 0xFF);
        }
    }
    SDL_UnlockSurface(screen);
    EXPECT_EQ(wrong, 0) << "picture pixels not the low byte of WorkFrame";
    EXPECT_EQ(border, 0) << "border pixels written";
    SDL_Quit();
}

TEST(Video, WindowLoadsTheMasterPaletteAndScalesByWholePixels) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The border of 8 is scaled with the picture: 256 + 8 by 240 + 8 at scale 3 gives 792 x 744.
    ASSERT_TRUE(Video_Open(8, 3, true, false, "/some/where/game.nes"));
    ASSERT_EQ(screen->w, 264 * 3);
    ASSERT_EQ(screen->h, 248 * 3);
    const SDL_Palette *palette = screen->format->palette;
    ASSERT_NE(palette, nullptr);
    // The OR is zero only if all three channels are.
    EXPECT_EQ(palette->colors[0].r | palette->colors[0].g | palette->colors[0].b, 0)
        << "the renderer's blank is black";
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(NesPalette[i], PALETTE_FIRST + i);
        const SDL_Color &c = palette->colors[NesPalette[i]];
        EXPECT_EQ(c.r, NesPaletteRGB[i].r);
        EXPECT_EQ(c.g, NesPaletteRGB[i].g);
        EXPECT_EQ(c.b, NesPaletteRGB[i].b);
    }
    char *title = nullptr;
    SDL_WM_GetCaption(&title, nullptr);
    // The caption carries the file's name without its folders.
    EXPECT_STREQ(title, "Ombrix v0.97J RC1 - game.nes");

    // Neighbouring pixels get different entries both across and down, so a block of the wrong size
    // or place is noticed.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
            WorkFrame[y * 256 + x] = static_cast<uint16_t>(0x8000 | NesPalette[(x * 7 + y) % 64]);
    Ombrix_LoadFrame();
    ASSERT_EQ(SDL_LockSurface(screen), 0);
    const uint8_t *pixels = static_cast<const uint8_t *>(screen->pixels);
    int wrong = 0, border = 0;
    for (int y = 0; y < screen->h; ++y)
        for (int x = 0; x < screen->w; ++x) {
            uint8_t got = pixels[y * screen->pitch + x];
            // The border is only at the right and bottom. Inside the picture, dividing by 3 finds
            // the console pixel: surface (4, 5) is console (1, 1), entry 8.
            if (x >= 256 * 3 || y >= 240 * 3)
                border += got != 0;
            else
                wrong += got != NesPalette[(x / 3 * 7 + y / 3) % 64];
        }
    SDL_UnlockSurface(screen);
    EXPECT_EQ(wrong, 0) << "each picture pixel a 3 x 3 block of its own value";
    EXPECT_EQ(border, 0) << "the border strip stays black";
    SDL_Quit();
}

TEST(Video, AspectWidensEveryColumnAlike) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Scale 4 would be 5 columns by 4 rows a console pixel; on a screen too small for that
    // (the test display's), the scale that fits, its columns as equal.
    ASSERT_TRUE(Video_Open(0, 4, true, true, "game.nes"));
    const int columns = screen->w / 256;
    ASSERT_EQ(screen->w, 256 * columns);
    // Five columns go only with a scale of 4 rows; at any smaller scale columns and rows are
    // equal, so a height of 480 means 2 of each.
    ASSERT_EQ(columns, screen->h / 240 == 4 ? 5 : screen->h / 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x) WorkFrame[y * 256 + x] = NesPalette[x % 64];
    Ombrix_LoadFrame();
    ASSERT_EQ(SDL_LockSurface(screen), 0);
    // The picture varies only with x, so one row stands for the others.
    const uint8_t *row = static_cast<const uint8_t *>(screen->pixels) + 101 * screen->pitch;
    int wrong = 0;
    // With 5 columns, dx 10 to 14 must all show console column 2.
    for (int dx = 0; dx < 256 * columns; ++dx) wrong += row[dx] != NesPalette[(dx / columns) % 64];
    SDL_UnlockSurface(screen);
    EXPECT_EQ(wrong, 0) << "every console column exactly " << columns << " surface columns";
    SDL_Quit();
}
