// Frame presentation: the picture's low bytes at the surface's top-left, rows by its pitch.
#include <gtest/gtest.h>
#include "core/host.h"
#include "core/state.h"
#include "frontend/frontend.h"

using namespace ombrix;

TEST(Video, CopiesLowBytesRowByPitchAndLeavesTheBorder) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A one-pixel border: a surface row is longer than a picture row.
    screen = SDL_SetVideoMode(257, 241, 8, SDL_HWPALETTE);
    ASSERT_NE(screen, nullptr);
    ASSERT_GE(screen->pitch, 257);
    SDL_FillRect(screen, nullptr, 0xEE);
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
