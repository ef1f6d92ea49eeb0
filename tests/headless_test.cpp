// The headless host on real software: nestest's menu, its documented-instruction run, the options.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <png.h>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/state.h"
#include "headless/host.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

using Frame = std::vector<uint16_t>;

// The frame is copied out because the next run draws over Headless.frame. Emulated RAM is not
// copied, so RAM checks must come before another run.
Frame RunNestest(uint32_t frames, const std::vector<Headless_InputStep> &input) {
    EXPECT_TRUE(RunImage(RomPath("cpu/nestest.nes"), frames, input));
    return Frame(Headless.frame, Headless.frame + 256 * 240);
}

// The most frequent value in the frame counts as the backdrop. On a tie the lowest value wins,
// since the map is ordered and max_element keeps the first maximum. The frame must not be empty.
uint16_t Backdrop(const Frame &frame) {
    std::map<uint16_t, int> counts;
    for (uint16_t p : frame) counts[p]++;
    return std::max_element(counts.begin(), counts.end(),
                            [](auto &a, auto &b) { return a.second < b.second; })
        ->first;
}

// Pixels of the text cell row (8 lines from y) between x0 and x1 that are not the backdrop.
int Ink(const Frame &frame, int y, int x0, int x1) {
    int ink = 0;
    // Taken from the whole frame, so a cell row that is mostly text is still measured against the
    // screen's own backdrop.
    uint16_t backdrop = Backdrop(frame);
    for (int row = y; row < y + 8; ++row)
        for (int x = x0; x < x1; ++x) ink += frame[row * 256 + x] != backdrop;
    return ink;
}

// The arguments go through the shell unquoted, so a path with a space would split. Every call
// writes the same output file, so its text has to be read before the next call.
int RunTool(const std::string &args, std::string *output = nullptr) {
    std::string out = TempPath("tool-output.txt");
    std::string command = BuildPath("ombrix-headless") + " " + args + " >" + out + " 2>/dev/null";
    int status = std::system(command.c_str());
    if (output) {
        std::vector<uint8_t> bytes = ReadFileBytes(out);
        output->assign(bytes.begin(), bytes.end());
    }
    // A shell that was killed or could not be started gives -1, which matches none of the exit
    // codes the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Nestest, MenuThenDocumentedInstructionsPass) {
    OMBRIX_NEED_ROMS("cpu/nestest.nes");
    Frame menu = RunNestest(60, {});
    // The menu lists fourteen tests, one per text row from y = 32, and three help lines.
    for (int k = 0; k < 14; ++k) EXPECT_GT(Ink(menu, 32 + 8 * k, 64, 200), 20) << "menu row " << k;
    EXPECT_EQ(Ink(menu, 16, 0, 256), 0);
    EXPECT_GT(Ink(menu, 32, 16, 24), 0) << "the cursor at the first entry";

    Frame done = RunNestest(200, {{30, 0x08}, {31, 0}});
    EXPECT_EQ(RAM[2], 0) << "documented instructions: first failed test";
    EXPECT_EQ(RAM[3], 0);
    // Each result column ("--" before the run) now says OK.
    for (int k = 0; k < 14; ++k) {
        int before = Ink(menu, 32 + 8 * k, 32, 48), after = Ink(done, 32 + 8 * k, 32, 48);
        EXPECT_NE(before, after) << "result of row " << k;
    }
    for (int k = 0; k < 14; ++k) EXPECT_EQ(Ink(done, 32 + 8 * k, 32, 48), Ink(done, 32, 32, 48));
}

TEST(HeadlessTool, OptionsAndOutputs) {
    OMBRIX_NEED_ROMS("cpu/nestest.nes");
    std::string nestest = RomPath("cpu/nestest.nes");
    std::string png = TempPath("shot.png"), wav = TempPath("sound.wav"), dump = TempPath("ram.bin");
    std::string script = TempPath("input.txt");
    WriteFile(script, {'#', ' ', 'S', 't', 'a', 'r', 't', '\n', '3',  '0', ' ', 'S',
                       't', 'a', 'r', 't', ' ', '#', 'g', 'o',  '\n', '3', '1', '\n'});
    ASSERT_EQ(RunTool(nestest + " --frames 200 --input " + script + " --screenshot " + png +
                      " --audio " + wav + " --dump " + dump),
              0);
    std::vector<uint8_t> shot = ReadFileBytes(png), sound = ReadFileBytes(wav),
                         ram = ReadFileBytes(dump);
    ASSERT_GE(shot.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(shot.begin() + 1, shot.begin() + 4),
              (std::vector<uint8_t>{'P', 'N', 'G'}));
    ASSERT_GE(sound.size(), 44u);
    EXPECT_EQ(std::string(sound.begin(), sound.begin() + 4), "RIFF");
    EXPECT_EQ(sound[22], 1);                                         // mono
    EXPECT_EQ(sound[24] | sound[25] << 8 | sound[26] << 16, 44100);  // samples per second
    EXPECT_EQ(sound[34], 8);                                         // bits per sample
    EXPECT_EQ(sound.size(), 44u + 200u * 735u);
    ASSERT_EQ(ram.size(), 2048u + 8192u);
    EXPECT_EQ(ram[2], 0);
    EXPECT_EQ(ram[3], 0);

    std::string bad = TempPath("bad.txt");
    WriteFile(bad, {'1', '0', ' ', 'J', 'u', 'm', 'p', '\n'});
    EXPECT_EQ(RunTool(nestest + " --input " + bad), 2) << "unknown button";
    EXPECT_EQ(RunTool(nestest + " --frames"), 2) << "missing value";
    EXPECT_EQ(RunTool(nestest + " --frames 4294967296"), 2) << "more frames than the counter holds";
    EXPECT_EQ(RunTool(TempPath("missing.nes")), 1);
    EXPECT_EQ(RunTool(nestest + " --frames 30 --status"), 2)
        << "nestest never reports through $6000";
}

// The frame count is plain digits: whatever strtoll would skip or take as a sign is refused
// with the usage (status 2), and the edges of the 32-bit counter are kept.
TEST(HeadlessTool, FrameCountIsPlainDigits) {
    const std::string demo = BuildPath("demo.nes");
    const struct {
        const char *value;
        int status;
    } cases[] = {
        {"0", 0},
        {"3", 0},
        {"007", 0},
        {"4294967295x", 2},
        {"4294967296", 2},
        {"18446744073709551617", 2},
        {"' 3'", 2},
        {"'+3'", 2},
        {"'-0'", 2},
        {"'3 '", 2},
        {"''", 2},
        {"0x10", 2},
        {"\"$(printf '\\t3')\"", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RunTool(demo + " --frames " + c.value), c.status);
    }
}

TEST(HeadlessTool, LatestScriptLineWinsWhateverItsPlace) {
    Headless_Reset();
    // The steps are out of order and frame 20 appears twice. The later entry, 0x04, must win
    // there, while 0x01 from frame 5 holds through frame 19.
    Headless.input = {{20, 0x02}, {5, 0x01}, {20, 0x04}};
    const std::pair<uint32_t, uint32_t> frames[] = {
        {0, 0}, {5, 0x01}, {19, 0x01}, {20, 0x04}, {99, 0x04}};
    for (auto [frame, buttons] : frames) {
        SCOPED_TRACE(frame);
        // The pad lookup depends on this counter, so the test sets it directly and emulates
        // nothing.
        Headless.frames_run = frame;
        uint32_t pad1 = 0, pad2 = 0, system = 0;
        Ombrix_PadState(&pad1, &pad2, &system);
        EXPECT_EQ(pad1, buttons);
    }
    Headless_Reset();
}

TEST(HeadlessTool, InputScripts) {
    std::vector<Headless_InputStep> steps;
    std::string error;
    ASSERT_TRUE(Headless_ParseInput("# comment\n10 A Right\n\n20\n30 Start # go\n", steps, error));
    // The comment and the blank line add no step, while the bare "20" adds one with no buttons.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].frame, 10u);
    EXPECT_EQ(steps[0].buttons, 0x81u);
    EXPECT_EQ(steps[1].buttons, 0u);
    EXPECT_EQ(steps[2].buttons, 0x08u);
    steps.clear();
    EXPECT_FALSE(Headless_ParseInput("x1 A\n", steps, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    // Button names are case-sensitive. The valid first line shows that the error names the failing
    // line.
    EXPECT_FALSE(Headless_ParseInput("5 A\n7 a\n", steps, error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
}

TEST(HeadlessTool, StatusProtocolResetsOnceAndReports) {
    // The fixture asks for a reset, then leaves $81 in place for eight more frames and
    // reports how many extra boots it saw: only a single reset passes.
    std::string image = FixturePath("status_reset.nes");
    std::string output;
    EXPECT_EQ(RunTool(image + " --frames 60 --status", &output), 0);
    EXPECT_EQ(output, "one reset\n");

    std::string held = TempPath("hold-a.txt");
    // No later step releases A, so it stays down for the whole run.
    WriteFile(held, {'0', ' ', 'A', '\n'});
    EXPECT_EQ(RunTool(image + " --frames 60 --status --input " + held, &output), 1);
    EXPECT_EQ(output, "A held\n");

    EXPECT_EQ(RunTool(image + " --frames 5 --status"), 2) << "not finished within 5 frames";
}

TEST(HeadlessTool, BlankedPixelsAreNotColourZero) {
    // The colour card: backdrop colour $00 (a grey) in every fourth tile row, and the left
    // eight columns clipped, which the renderer blanks: no colour, black in the PNG.
    ASSERT_TRUE(RunImage(FixturePath("colour_card.nes"), 10));
    Frame card(Headless.frame, Headless.frame + 256 * 240);
    int blank = 0, grey = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 256; ++x) {
            uint16_t p = card[y * 256 + x];
            if (x < 8) blank += p == HEADLESS_BLANK;
            // Tile rows 3, 7, 11, 15, 19, 23 and 27 match: 7 rows of 8 lines are 56 lines, each
            // 256 - 8 = 248 pixels wide.
            if (x >= 8 && (y / 8) % 4 == 3) grey += p == 0x00;
        }
    EXPECT_EQ(blank, 8 * 240);
    EXPECT_EQ(grey, 248 * 56) << "backdrop rows in colour $00";

    std::string png = TempPath("card.png");
    ASSERT_TRUE(Headless_WritePng(png, Headless.frame));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: 256 *
    // 240 * 3 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) {
        const uint8_t *p = &rgb[(y * 256 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(at(3, 30), (std::vector<int>{0, 0, 0})) << "a blanked pixel is black";
    EXPECT_EQ(at(100, 30), (std::vector<int>{112, 112, 112})) << "colour $00 is grey";
}

namespace {

// The demo run for `frames` frames (or until on_vblank stops it), its picture taken either at
// every presented frame or only once, when the run stops.
Frame RunDemoCapturing(bool every_frame, uint32_t frames, void (*on_vblank)()) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.capture_frame = every_frame;
    Headless.capture_last = !every_frame;
    Headless.on_vblank = on_vblank;
    EXPECT_EQ(Ombrix_Load(BuildPath("demo.nes").c_str()), 0);
    Ombrix_Main();
    return Frame(Headless.frame, Headless.frame + 256 * 240);
}

void StopAtFrameNine() {
    if (Headless.frames_run == 9) Headless.stop = true;
}

}  // namespace

// The program copies only the last frame for its screenshot; that copy must be the frame the
// every-frame copy ends on, whether the run stops at its count or a check stops it early.
TEST(Headless, LastFrameCaptureIsTheLastPresentedFrame) {
    const struct {
        uint32_t frames;
        void (*on_vblank)();
    } cases[] = {{1, nullptr}, {2, nullptr}, {45, nullptr}, {200, nullptr}, {200, StopAtFrameNine}};
    for (const auto &c : cases) {
        const Frame every = RunDemoCapturing(true, c.frames, c.on_vblank);
        const Frame last = RunDemoCapturing(false, c.frames, c.on_vblank);
        EXPECT_EQ(every, last) << c.frames << " frames";
        // The demo turns its picture on in its third frame.
        if (c.frames > 2) {
            EXPECT_NE(Backdrop(every), HEADLESS_BLANK) << c.frames << " frames";
        }
    }
}
