// The bundled demo cartridge: title, power-on count in battery RAM, scrolling, ship, tune.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/sram.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

using Frame = std::vector<uint16_t>;

// Colour numbers the demo draws with (the headless palette maps colour i to i).
constexpr uint16_t kBackdrop = 0x0F;
constexpr uint16_t kTitleColour = 0x28;
constexpr uint16_t kShipRed = 0x16;  // the ship's fins; nothing else on screen is this colour

// Screen layout: the title's 4x4-pixel dots from (56, 8); text rows; the two scrolling bands.
constexpr int kTitleX = 56, kTitleY = 8, kTitleDot = 4;
const char *const kTitle[8] = {
    ".###. #...# ####. ####. .###. #...# ", "#...# ##.## #...# #...# ..#.. #...# ",
    "#...# #.#.# #...# #...# ..#.. .#.#. ", "#...# #.#.# ####. ####. ..#.. ..#.. ",
    "#...# #...# #...# #.#.. ..#.. .#.#. ", "#...# #...# #...# #..#. ..#.. #...# ",
    ".###. #...# ####. #...# .###. #...# ", "                                    ",
};
constexpr int kCountRow = 6, kCountColumn = 9;  // "POWER-ONS: n"
constexpr int kHintRow = 7, kHintColumn = 6;
constexpr int kStillLines = 76;                 // lines 0-75 never scroll
constexpr int kStarsTop = 80, kStarsEnd = 131;  // star lines above the ship's start position
constexpr int kGroundTop = 184, kGroundEnd = 240;

// Ship start (top left of its 16x16 picture); its red pixels start 1 line below the top.
constexpr int kShipX = 40, kShipY = 136;

// The tune: 64 steps of 7 frames.
constexpr uint32_t kTuneFrames = 448;

struct DemoRun {
    uint32_t frames = 120;
    std::vector<Headless_InputStep> input;
    std::string image = BuildPath("demo.nes");
    bool battery = false;       // load the battery file beside the image first, save it after
    std::vector<uint8_t> sram;  // battery RAM contents to start with, when not empty
    bool capture_audio = false;
    std::set<uint32_t> capture_at;  // frames to keep, by the number of vertical blanks so far
};

// What the vertical-blank hook collects.
std::set<uint32_t> g_capture_at;
std::map<uint32_t, Frame> g_captured;
struct SoundFrame {
    std::array<uint8_t, 0x16> regs;  // last values written to $4000-$4015
    std::array<int, 5> peak;         // loudest sample of each channel in this frame
};
std::vector<SoundFrame> g_sound;

void Watch() {
    if (g_capture_at.count(Headless.frames_run))
        g_captured[Headless.frames_run] = Frame(Headless.frame, Headless.frame + 256 * 240);
    SoundFrame sound;
    std::copy(APU_Reg, APU_Reg + 0x16, sound.regs.begin());
    for (int channel = 0; channel < 5; ++channel)
        sound.peak[channel] =
            *std::max_element(wave_buffers[channel], wave_buffers[channel] + ApuSamplesPerSync);
    g_sound.push_back(sound);
}

// Runs the demo; returns the last frame. The frames asked for land in g_captured.
Frame RunDemo(const DemoRun &run) {
    g_capture_at = run.capture_at;
    g_captured.clear();
    g_sound.clear();
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = run.frames;
    Headless.input = run.input;
    Headless.on_vblank = Watch;
    Headless.capture_audio = run.capture_audio;
    szRomName = run.image;
    EXPECT_EQ(Ombrix_Load(run.image.c_str()), 0);
    if (run.battery) LoadSRAM();
    if (!run.sram.empty()) std::copy(run.sram.begin(), run.sram.end(), SRAM);
    Ombrix_Main();
    if (run.battery) {
        EXPECT_EQ(SaveSRAM(), 0);
    }
    return Frame(Headless.frame, Headless.frame + 256 * 240);
}

uint16_t Pixel(const Frame &frame, int x, int y) { return frame[y * 256 + x]; }

// Reads count characters of text from a tile row by matching each 8x8 cell against the
// cartridge's own font: a cell matches a character when its non-backdrop pixels are exactly
// the character's opaque pixels. Unknown cells read as '?'; trailing blanks are dropped.
std::string ReadText(const Frame &frame, int row, int column, int count) {
    static const std::string kCharacters = " -:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const std::vector<uint8_t> image = ReadFileBytes(BuildPath("demo.nes"));
    const uint8_t *patterns = image.data() + 16 + 0x8000;
    std::string text;
    for (int cell = column; cell < column + count; ++cell) {
        char read = '?';
        for (char c : kCharacters) {
            const uint8_t *tile = patterns + static_cast<uint8_t>(c) * 16;
            bool same = true;
            for (int r = 0; r < 8 && same; ++r) {
                uint8_t ink = 0;
                for (int x = 0; x < 8; ++x)
                    if (Pixel(frame, cell * 8 + x, row * 8 + r) != kBackdrop) ink |= 0x80 >> x;
                same = ink == (tile[r] | tile[r + 8]);
            }
            if (same) {
                read = c;
                break;
            }
        }
        text += read;
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string CountText(const Frame &frame) { return ReadText(frame, kCountRow, kCountColumn, 16); }

// The horizontal shift d (0-63) for which line y of after equals line y of before moved d
// pixels left, over the lines [top, end); -1 when no shift or more than one explains it.
int HorizontalShift(const Frame &before, const Frame &after, int top, int end) {
    int found = -1;
    for (int d = 0; d < 64; ++d) {
        bool same = true;
        for (int y = top; y < end && same; ++y)
            for (int x = 0; x + d < 256 && same; ++x)
                same = Pixel(after, x, y) == Pixel(before, x + d, y);
        if (same) {
            if (found >= 0) return -1;
            found = d;
        }
    }
    return found;
}

struct Box {
    int left = 256, top = 240, right = -1, bottom = -1;
};

Box BoxOf(const Frame &frame, uint16_t colour) {
    Box box;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x)
            if (Pixel(frame, x, y) == colour) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Battery RAM as the demo keeps it: "OMBRIX", the count (low byte first), a check byte.
std::vector<uint8_t> KeptSave(int count) {
    std::vector<uint8_t> sram = {
        'O', 'M', 'B', 'R', 'I', 'X', static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
        0};
    sram[8] = sram[6] ^ sram[7] ^ 0xA5;
    return sram;
}

}  // namespace

TEST(Demo, TitleSpellsOmbrixInBlockLetters) {
    Frame frame = RunDemo({});
    // Everything above the text rows: title colour exactly on the letters' dots, else backdrop.
    int wrong = 0;
    for (int y = 0; y < kCountRow * 8; ++y) {
        for (int x = 0; x < 256; ++x) {
            int dx = (x - kTitleX) / kTitleDot, dy = (y - kTitleY) / kTitleDot;
            bool in_box = x >= kTitleX && y >= kTitleY && dx < 36 && dy < 8;
            bool dot = in_box && kTitle[dy][dx] == '#';
            wrong += Pixel(frame, x, y) != (dot ? kTitleColour : kBackdrop);
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(ReadText(frame, kHintRow, kHintColumn, 20), "ARROWS MOVE THE SHIP");
}

TEST(Demo, PowerOnCountGoesUpAcrossRunsWithTheBatteryFile) {
    DemoRun run;
    run.image = TempPath("battery_demo.nes");
    run.battery = true;
    run.frames = 30;
    WriteFile(run.image, ReadFileBytes(BuildPath("demo.nes")));
    std::string save = TempPath("battery_demo.srm");
    std::remove(save.c_str());

    EXPECT_EQ(CountText(RunDemo(run)), "POWER-ONS: 1");
    EXPECT_FALSE(ReadFileBytes(save).empty());
    EXPECT_EQ(CountText(RunDemo(run)), "POWER-ONS: 2");
    EXPECT_EQ(CountText(RunDemo(run)), "POWER-ONS: 3");

    // Without the file the count starts over.
    run.battery = false;
    EXPECT_EQ(CountText(RunDemo(run)), "POWER-ONS: 1");
}

TEST(Demo, PowerOnCountIsShownInDecimalAndSurvivesOnlyWhenIntact) {
    std::vector<uint8_t> bad_check = KeptSave(41);
    bad_check[8] ^= 1;
    std::vector<uint8_t> bad_signature = KeptSave(41);
    bad_signature[0] = 'o';
    const struct {
        const char *name;
        std::vector<uint8_t> sram;
        const char *shown;
    } cases[] = {
        {"fresh (all zero)", std::vector<uint8_t>(16, 0), "POWER-ONS: 1"},
        {"foreign contents", std::vector<uint8_t>(16, 0x55), "POWER-ONS: 1"},
        {"check byte off", bad_check, "POWER-ONS: 1"},
        {"signature off", bad_signature, "POWER-ONS: 1"},
        {"kept 0", KeptSave(0), "POWER-ONS: 1"},
        {"kept 9", KeptSave(9), "POWER-ONS: 10"},
        {"kept 99", KeptSave(99), "POWER-ONS: 100"},
        {"kept 1009", KeptSave(1009), "POWER-ONS: 1010"},
        {"kept 12344", KeptSave(12344), "POWER-ONS: 12345"},
        {"kept 65534", KeptSave(65534), "POWER-ONS: 65535"},
        {"kept 65535 stays", KeptSave(65535), "POWER-ONS: 65535"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DemoRun run;
        run.frames = 30;
        run.sram = c.sram;
        EXPECT_EQ(CountText(RunDemo(run)), c.shown);
    }
}

TEST(Demo, StarsAndHillsScrollAtTheirOwnSpeedsUnderAStillTop) {
    DemoRun run;
    run.frames = 110;
    run.capture_at = {100, 110};
    RunDemo(run);
    ASSERT_EQ(g_captured.size(), 2u);
    const Frame &before = g_captured[100], &after = g_captured[110];

    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kStillLines * 256, after.begin()));
    EXPECT_EQ(HorizontalShift(before, after, kStarsTop, kStarsEnd), 10);    // 1 pixel a frame
    EXPECT_EQ(HorizontalShift(before, after, kGroundTop, kGroundEnd), 20);  // 2 pixels a frame
}

TEST(Demo, ShipFollowsTheArrowsAndStaysInItsArea) {
    const struct {
        const char *button;
        uint32_t held;  // frames, from frame 60 on
        int dx, dy;
    } cases[] = {
        // clang-format off
        {"Right", 15, 30, 0},
        {"Left", 15, -30, 0},
        {"Down", 15, 0, 30},
        {"Up", 15, 0, -30},
        {"Left", 60, 8 - kShipX, 0},  // stops 8 pixels from the left edge
        {"Up", 60, 0, 88 - kShipY},   // stops below the divider
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " for " + std::to_string(c.held) + " frames");
        std::vector<Headless_InputStep> input;
        std::string error;
        ASSERT_TRUE(Headless_ParseInput(
            "60 " + std::string(c.button) + "\n" + std::to_string(60 + c.held) + "\n", input,
            error));
        DemoRun run;
        run.frames = 130;
        run.input = input;
        run.capture_at = {58, 130};
        RunDemo(run);
        Box start = BoxOf(g_captured[58], kShipRed), end = BoxOf(g_captured[130], kShipRed);
        EXPECT_EQ(start.left, kShipX);
        EXPECT_EQ(start.top, kShipY + 1);
        EXPECT_EQ(end.left - start.left, c.dx);
        EXPECT_EQ(end.top - start.top, c.dy);
        EXPECT_EQ(end.right - end.left, start.right - start.left);  // the whole ship moved
    }
}

TEST(Demo, TunePlaysOnPulseTriangleAndNoiseAndLoops) {
    DemoRun run;
    run.frames = 100 + 2 * kTuneFrames;
    RunDemo(run);
    ASSERT_EQ(g_sound.size(), run.frames);

    // Over one pass of the tune: pulse 1, triangle and noise each sound, and fall silent.
    for (int channel : {0, 2, 3}) {
        SCOPED_TRACE("channel " + std::to_string(channel + 1));
        int sounding = 0;
        for (uint32_t f = 100; f < 100 + kTuneFrames; ++f) sounding += g_sound[f].peak[channel] > 0;
        EXPECT_GT(sounding, 0);
        EXPECT_LT(sounding, static_cast<int>(kTuneFrames));
    }
    EXPECT_EQ(g_sound[100].regs[0x15], 0x0D);

    // The register writes repeat exactly one tune later, and the tune is not a single note.
    std::set<std::array<uint8_t, 0x16>> distinct;
    for (uint32_t f = 100; f < 100 + kTuneFrames; ++f) {
        ASSERT_EQ(g_sound[f].regs, g_sound[f + kTuneFrames].regs) << "frame " << f;
        distinct.insert(g_sound[f].regs);
    }
    EXPECT_GT(distinct.size(), 64u);
}

TEST(Demo, MixedSoundIsNotSilent) {
    DemoRun run;
    run.frames = 180;
    run.capture_audio = true;
    RunDemo(run);
    ASSERT_EQ(Headless.audio.size(), 180u * ApuSamplesPerSync);
    auto from = Headless.audio.begin() + 30 * ApuSamplesPerSync;
    auto [low, high] = std::minmax_element(from, Headless.audio.end());
    EXPECT_GE(*high - *low, 40);
    EXPECT_GT(std::set<uint8_t>(from, Headless.audio.end()).size(), 8u);
}
