// On-screen messages over the presented picture (never in the emulated frame), and F12's
// screenshots: numbered names beside the image, the picture in the colours shown.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <string>
#include <vector>
#include "core/host.h"
#include "core/palette.h"
#include "core/state.h"
#include "frontend/frontend.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Presents a WorkFrame holding a known pattern, then checks the surface, the frame itself and the
// PNG files written. The suite opens one 8-bit surface and loads the 64 master colours once; SetUp
// clears the messages and refills WorkFrame before each test. Palette entry i holds master colour
// i here, so the low byte of a frame word is the surface pixel and also leads to its colour in
// NesPaletteRGB. Tests set text through the Overlay calls, let Ombrix_LoadFrame present, and read
// back the shared screen.
class Overlay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // The picture is 256 x 240; the extra 8 columns and rows form a border in which stray
        // writes can be seen.
        screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
        ASSERT_NE(screen, nullptr);
        // The master colours in the surface's palette, as the front end loads them.
        SDL_Color colours[64];
        for (int i = 0; i < 64; ++i) {
            colours[i] = {NesPaletteRGB[i].r, NesPaletteRGB[i].g, NesPaletteRGB[i].b, 0};
            NesPalette[i] = static_cast<uint16_t>(i);
        }
        SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 64);
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        Overlay_SetStatus(nullptr);
        // An empty text leaves nothing to draw, which the first check of the message test depends
        // on.
        Overlay_Show("%s", "");
        // The low byte runs from 0 to 60, changes every 7 pixels and starts over at pixel 427 (61
        // x 7). The value 0x3F therefore never occurs in it.
        for (int i = 0; i < 256 * 240; ++i)
            WorkFrame[i] = static_cast<uint16_t>(0x8000 | ((i / 7) % 61));
    }
};

// Surface pixels of the picture that differ from the low byte of WorkFrame.
std::vector<std::pair<int, int>> Covered() {
    // A message pixel that happens to equal the pattern beneath it is not counted, so this can
    // list fewer pixels than were drawn.
    std::vector<std::pair<int, int>> covered;
    SDL_LockSurface(screen);
    const uint8_t *pixels = static_cast<const uint8_t *>(screen->pixels);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
            if (pixels[y * screen->pitch + x] != (WorkFrame[y * 256 + x] & 0xFF))
                covered.push_back({x, y});
    SDL_UnlockSurface(screen);
    return covered;
}

// Returns an empty vector on failure and leaves width and height alone, so a caller that starts
// them at 0 can tell before it indexes the pixels.
std::vector<uint8_t> ReadPngRgb(const std::string &path, int &width, int &height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    // Beginning the read fills in the file's own format, so the wanted one is set afterwards. The
    // buffer size follows from it: 256 x 240 x 3 = 184320 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return rgb;
}

}  // namespace

TEST_F(Overlay, MessagesCoverTheTopLeftOfTheShownPictureOnly) {
    std::vector<uint16_t> frame(WorkFrame, WorkFrame + 256 * 240);
    Ombrix_LoadFrame();
    EXPECT_TRUE(Covered().empty()) << "no message, yet the picture is covered";

    Overlay_SetStatus("Paused");
    Overlay_Show("State %d saved", 2);
    EXPECT_EQ(Overlay_Message(), "State 2 saved");
    Ombrix_LoadFrame();
    EXPECT_EQ(std::vector<uint16_t>(WorkFrame, WorkFrame + 256 * 240), frame)
        << "the message reached the emulated frame";
    std::vector<std::pair<int, int>> covered = Covered();
    ASSERT_FALSE(covered.empty());
    int right = 0, bottom = 0;
    for (auto [x, y] : covered) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // Two lines of 2x-scaled 3x5 capitals: "State 2 saved" is the longer, 13 characters.
    EXPECT_LT(right, 2 + 13 * 8 + 2);
    EXPECT_LT(bottom, 40);
    // Together with the first bound this puts the last covered column between 97 and 107, near the
    // end of the thirteenth 8-pixel cell.
    EXPECT_GT(right, 13 * 8 - 8);

    // A message longer than the picture is cut at its edge; the border stays untouched.
    Overlay_Show("%s", std::string(200, 'W').c_str());
    // The marker must be laid down before presenting; a pixel in columns 256 to 263 that differs
    // afterwards was written by the call.
    SDL_FillRect(screen, nullptr, 0x3F);
    Ombrix_LoadFrame();
    SDL_LockSurface(screen);
    const uint8_t *pixels = static_cast<const uint8_t *>(screen->pixels);
    int border = 0;
    for (int y = 0; y < 248; ++y)
        for (int x = 256; x < 264; ++x) border += pixels[y * screen->pitch + x] != 0x3F;
    SDL_UnlockSurface(screen);
    EXPECT_EQ(border, 0);
}

TEST_F(Overlay, ScreenshotsAreNumberedBesideTheImageInTheShownColours) {
    // The dot in the folder name is deliberate: cutting at the last dot of the whole path would
    // turn shots.v2/noext into shots-1.png.
    std::string folder = TempPath("shots.v2");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string error;
    EXPECT_EQ(Screenshot_Save(folder + "/game.nes", error), folder + "/game-1.png");
    EXPECT_EQ(Screenshot_Save(folder + "/game.nes", error), folder + "/game-2.png");
    WriteFile(folder + "/game-3.png", {1});  // someone else's file is never written over
    EXPECT_EQ(Screenshot_Save(folder + "/game.nes", error), folder + "/game-4.png");
    EXPECT_EQ(ReadFileBytes(folder + "/game-3.png"), std::vector<uint8_t>{1});
    EXPECT_EQ(Screenshot_Save(folder + "/noext", error), folder + "/noext-1.png");
    // A dot that begins the name does not start an extension, so the whole name is kept.
    EXPECT_EQ(Screenshot_Save(folder + "/.hidden", error), folder + "/.hidden-1.png");
    EXPECT_EQ(error, "");

    int width = 0, height = 0;
    std::vector<uint8_t> rgb = ReadPngRgb(folder + "/game-1.png", width, height);
    ASSERT_EQ(width, 256);
    ASSERT_EQ(height, 240);
    int wrong = 0;
    for (int i = 0; i < 256 * 240; ++i) {
        // The mask drops the top bit that SetUp put into each frame word and leaves the colour
        // number.
        const NesColor &c = NesPaletteRGB[WorkFrame[i] & 0x3F];
        wrong += rgb[i * 3] != c.r || rgb[i * 3 + 1] != c.g || rgb[i * 3 + 2] != c.b;
    }
    EXPECT_EQ(wrong, 0);

    // Failure shows as an empty name, with the path tried and the system's reason in error.
    EXPECT_EQ(Screenshot_Save(TempPath("no-such-folder/game.nes"), error), "");
    EXPECT_EQ(error, TempPath("no-such-folder/game-1.png") + ": No such file or directory");
}
