// The controls file: the built-in controls, a player's lines over them, bad lines by number,
// where the file lives and its creation on the first run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include "core/rewind.h"
#include "frontend/bindings.h"
#include "frontend/keys.h"
#include "frontend/settings.h"
#include "frontend/speed.h"
#include "tests/support/files.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The bindings are one global table, g_bindings, that the cases below overwrite, so it is reset
// before each of them and no case depends on the order they run in.
class ControlsFile : public testing::Test {
protected:
    void SetUp() override { Bindings_Reset(); }
};

}  // namespace

TEST_F(ControlsFile, DefaultsKeepClearOfEachOtherAndOfTheEmulatorsKeys) {
    std::vector<SDLKey> seen;
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) {
        for (int b = 0; b < BINDINGS_BUTTONS; ++b) {
            SDLKey key = g_bindings.key[pad][b];
            SCOPED_TRACE(SDL_GetKeyName(key));
            EXPECT_FALSE(Bindings_IsReserved(key));
            // Keys of both pads go into the one list, so a key shared between the two pads is
            // caught as well as one used twice on the same pad.
            for (SDLKey other : seen) EXPECT_NE(key, other);
            seen.push_back(key);
        }
    }
    // A control's bit is 1 shifted by its index in the table: right has index 7 and gives 0x80,
    // and joystick button 9 on the second pad is start, index 3, giving 0x08. Joystick button 0 is
    // bound to nothing, hence no bits.
    EXPECT_EQ(Bindings_KeyBits(0, SDLK_x), 0x01u);
    EXPECT_EQ(Bindings_KeyBits(0, SDLK_RIGHT), 0x80u);
    EXPECT_EQ(Bindings_ButtonBits(0, 2), 0x01u);
    EXPECT_EQ(Bindings_ButtonBits(1, 9), 0x08u);
    EXPECT_EQ(Bindings_ButtonBits(0, 0), 0u);
}

// The file written on the first run, read back, gives the built-in controls and no problem.
TEST_F(ControlsFile, DefaultTextReadsBackAsTheDefaults) {
    std::string text = Bindings_DefaultText();
    EXPECT_NE(text.find("# "), std::string::npos);
    Bindings before = g_bindings;
    // Blanking the keys makes the parse restore them; otherwise a text that set nothing would pass
    // the comparison below too.
    for (auto &row : g_bindings.key)
        for (SDLKey &key : row) key = SDLK_UNKNOWN;
    std::vector<std::string> problems;
    Bindings_Parse(text, problems);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (int pad = 0; pad < BINDINGS_PADS; ++pad) {
        for (int b = 0; b < BINDINGS_BUTTONS; ++b) {
            EXPECT_EQ(g_bindings.key[pad][b], before.key[pad][b]);
            EXPECT_EQ(g_bindings.button[pad][b], before.button[pad][b]);
        }
    }
}

TEST_F(ControlsFile, PlayersLinesAndBadLines) {
    const std::string text =
        "# a comment\n"
        "\n"
        "  PAD1.Right =  D   # trailing comment\n"
        "pad2.start = right shift\n"
        "joy2.up = 11\n"
        "joy1.a = none\n"
        "pad1.jump = q\n"
        "pad1.b q\n"
        "pad3.a = q\n"
        "pad1.a = no such key\n"
        "pad1.a = tab\n"
        "joy1.b = -1\n"
        "joy1.b = 3x\n"
        "pad1.select = none\n";
    std::vector<std::string> problems;
    Bindings_Parse(text, problems);
    // Pads are numbered from 1 in the file and from 0 in the table. Names and keys match without
    // regard to case, and spaces around them are dropped.
    EXPECT_EQ(g_bindings.key[0][7], SDLK_d);
    EXPECT_EQ(g_bindings.key[1][3], SDLK_RSHIFT);
    EXPECT_EQ(g_bindings.button[1][4], 11);
    EXPECT_EQ(g_bindings.button[0][0], -1);
    EXPECT_EQ(g_bindings.key[0][2], SDLK_UNKNOWN);
    // Bad lines change nothing.
    EXPECT_EQ(g_bindings.key[0][0], SDLK_x);
    EXPECT_EQ(g_bindings.key[0][1], SDLK_z);
    EXPECT_EQ(g_bindings.button[0][1], 1);
    // pad1.select now holds SDLK_UNKNOWN, so a bare comparison with the table would report select
    // for every key SDL cannot name.
    EXPECT_EQ(Bindings_KeyBits(0, SDLK_UNKNOWN), 0u);  // an unbound control is no key
    // The whole list is compared, so a missing, extra or reordered message fails as well as a
    // wrong one.
    const std::vector<std::string> expected = {
        "7: unknown control \"pad1.jump\" (pad1.a ... pad2.right, joy1.a ... joy2.right)",
        "8: expected CONTROL = KEY, found \"pad1.b q\"",
        "9: unknown control \"pad3.a\" (pad1.a ... pad2.right, joy1.a ... joy2.right)",
        "10: unknown key \"no such key\"",
        "11: the key \"tab\" is kept for the emulator itself",
        "12: \"-1\" is not a joystick button number (0-255, or none)",
        "13: \"3x\" is not a joystick button number (0-255, or none)",
    };
    EXPECT_EQ(problems, expected);
}

TEST_F(ControlsFile, PathAndFirstRun) {
    std::string home = TempPath("home"), config = TempPath("config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(Bindings_ConfigPath(), config + "/ombrix/ombrix.conf");
    setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);  // the base directory rules
    EXPECT_EQ(Bindings_ConfigPath(), home + "/.config/ombrix/ombrix.conf");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Bindings_ConfigPath(), home + "/.config/ombrix/ombrix.conf");

    // The first run makes the folders and writes the defaults; a later run reads the file.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Bindings_Load();
    std::vector<uint8_t> written = ReadFileBytes(config + "/ombrix/ombrix.conf");
    EXPECT_EQ(std::string(written.begin(), written.end()), Bindings_DefaultText());
    WriteFile(config + "/ombrix/ombrix.conf", {'p', 'a', 'd', '1', '.', 'a', '=', 'q', '\n'});
    // A good file must load without a word on stderr.
    testing::internal::CaptureStderr();
    Bindings_Load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g_bindings.key[0][0], SDLK_q);
    EXPECT_EQ(g_bindings.key[0][1], SDLK_z);  // the rest stays built in

    WriteFile(config + "/ombrix/ombrix.conf", {'x', '\n'});
    testing::internal::CaptureStderr();
    Bindings_Load();
    // Loading puts the path and a colon before the parser's numbered message and "(line ignored)"
    // after it.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        config + "/ombrix/ombrix.conf:1: expected CONTROL = KEY, found \"x\" (line ignored)\n");
}

// What may lie at the controls file's path: each is refused or reported at once with one
// bounded message free of control bytes, the built-in controls stay, and nothing is written
// anywhere else (a link to nothing at the first run creates no file where it points).
TEST_F(ControlsFile, HostileFilesAreRefusedAtOnce) {
    // make puts the object under test at path; outside is a place beyond the settings folder, used
    // by the dangling link. message is a fragment looked for in what loading prints.
    struct Case {
        const char *name;
        std::function<void(const std::string &path, const std::string &outside)> make;
        std::string message;
    };
    // The inner lambda copies the line, because it runs in the loop below, after a temporary
    // passed in here is gone.
    auto text = [](const std::string &line) {
        return [line](const std::string &path, const std::string &) {
            WriteFile(path, std::vector<uint8_t>(line.begin(), line.end()));
        };
    };
    // At 60010 bytes this stays under the 65536-byte cap, so it reaches the parser, whose message
    // must cut the name to 80 characters.
    const std::string huge_line = "pad1.a = " + std::string(60000, 'q') + "\n";
    const std::string binary_line = std::string("pad1.a = \x1b[2J\x07\xff\x01 q\n");
    // Opening a FIFO that has no writer blocks, and /dev/zero never ends, so reading either like a
    // plain file would hang here instead of failing.
    const Case cases[] = {
        {"FIFO", [](const std::string &path, const std::string &) { mkfifo(path.c_str(), 0600); },
         "(not a regular file); using the built-in controls."},
        {"link to /dev/zero",
         [](const std::string &path, const std::string &) { symlink("/dev/zero", path.c_str()); },
         "(not a regular file); using the built-in controls."},
        {"folder", [](const std::string &path, const std::string &) { mkdir(path.c_str(), 0700); },
         "(it is a folder); using the built-in controls."},
        {"file over 64 KB", text(std::string(70000, '#')),
         "(larger than 65536 bytes); using the built-in controls."},
        {"huge line", text(huge_line),
         ":1: unknown key \"" + std::string(80, 'q') + "\" (60000 characters, cut) (line ignored)"},
        {"binary line", text(binary_line),
         ":1: unknown key \"\\x1B[2j\\x07\\xFF\\x01 q\" (line ignored)"},
        {"dangling link at first run",
         [](const std::string &path, const std::string &outside) {
             symlink(outside.c_str(), path.c_str());
         },
         "(a link to a file that does not exist); using the built-in controls."},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string config = TempPath("hostile" + std::to_string(n)),
                    outside = TempPath("outside" + std::to_string(n) + "/ombrix.conf");
        ++n;
        mkdir(config.c_str(), 0700);
        mkdir((config + "/ombrix").c_str(), 0700);
        // The link's target folder exists, so a write through the dangling link would succeed and
        // be seen by the access check below.
        mkdir(outside.substr(0, outside.rfind('/')).c_str(), 0700);
        std::string path = config + "/ombrix/ombrix.conf";
        c.make(path, outside);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // With the default knocked out, finding SDLK_x afterwards proves that loading put the
        // built-in controls back even though the file was refused.
        g_bindings.key[0][0] = SDLK_UNKNOWN;
        testing::internal::CaptureStderr();
        Bindings_Load();
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.message), std::string::npos) << said.substr(0, 300);
        EXPECT_LT(said.size(), 400u);
        // Byte 0xFF fails this test whether char is signed (negative, below 0x20) or unsigned
        // (above 0x7E).
        for (char ch : said) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << int(ch);
        EXPECT_EQ(g_bindings.key[0][0], SDLK_x) << "the built-in controls stay";
        EXPECT_NE(access(outside.c_str(), F_OK), 0) << "a file was made outside the folder";
        // Nothing but the object itself may remain, so a leftover temporary file fails too.
        EXPECT_EQ(FilesIn(config + "/ombrix"), std::vector<std::string>{"ombrix.conf"});
    }
}

// The time-control settings: the rewind depth and fast-forward's factor as plain numbers in
// their ranges, and the time-control keys moved to keys nothing else uses; a moved key frees
// its old key for the controllers. A refused line changes nothing.
TEST_F(ControlsFile, TimeControlSettingsAndKeys) {
    Settings_Reset();
    // rewind and factor are the values expected after the line, whether it was accepted or not.
    struct Case {
        const char *line;
        bool accepted;
        uint32_t rewind, factor;
    };
    // The cases build on each other and must stay in this order: "rewind = 601" expects the 0 set
    // just before it, and "fast-forward = 65" keeps the 0 from its predecessor.
    const Case cases[] = {
        {"rewind = 30", true, 30, 4},        {"rewind = 0", true, 0, 4},
        {"rewind = 601", false, 0, 4},       {"rewind = -1", false, 0, 4},
        {"rewind = 60", true, 60, 4},        {"fast-forward = 0", true, 60, 0},
        {"fast-forward = 65", false, 60, 0}, {"fast-forward = +2", false, 60, 0},
        {"Fast-Forward = 8", true, 60, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> problems;
        Bindings_Parse(std::string(c.line) + "\n", problems);
        EXPECT_EQ(problems.empty(), c.accepted);
        EXPECT_EQ(Rewind_Seconds(), c.rewind);
        EXPECT_EQ(Speed_FastForwardFactor(), c.factor);
    }

    // Among these, x already belongs to pad1.a and tab is kept for the emulator.
    const char *refused[] = {"key.rewind = x", "key.rewind = tab", "key.rewind = nosuchkey",
                             "key.pause = q"};
    for (const char *line : refused) {
        std::vector<std::string> problems;
        Bindings_Parse(std::string(line) + "\n", problems);
        EXPECT_EQ(problems.size(), 1u) << line;
        // Backspace is the built-in rewind key; finding it still in use shows that the refused
        // line moved nothing.
        EXPECT_NE(Keys_Find(SDLK_BACKSPACE), nullptr) << line;
    }
    std::vector<std::string> problems;
    // The first line frees Backspace and the second claims it within the same parse.
    Bindings_Parse("key.rewind = r\npad1.a = backspace\n", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_NE(Keys_Find(SDLK_r), nullptr);
    // The label still names the built-in key after the move, which identifies the entry found
    // under r as the rewind one.
    EXPECT_STREQ(Keys_Find(SDLK_r)->label, "Backspace (held)");
    EXPECT_EQ(Keys_Find(SDLK_BACKSPACE), nullptr);
    EXPECT_EQ(Bindings_KeyBits(0, SDLK_BACKSPACE), 0x01u);
    // The reset must undo both the moved key and the factor, which the last accepted line above
    // left at 8, so that later cases start from the built-in settings.
    Settings_Reset();
    EXPECT_EQ(Keys_Find(SDLK_r), nullptr);
    EXPECT_EQ(Speed_FastForwardFactor(), SPEED_DEFAULT_FACTOR);
}
