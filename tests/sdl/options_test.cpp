// The front end's command line: the image, -b and the display options, and every refusal.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "frontend/options.h"

using namespace ombrix;

namespace {

// What one parse leaves behind, copied out so that a test can check the result, the options, the
// error text and the printed warnings separately.
struct Parsed {
    OptionsResult result;
    Options options;
    std::string error, warnings;
};

// Takes the arguments by value because it adds to them and hands out pointers into their
// characters; those pointers are good only until this function returns.
Parsed Parse(std::vector<std::string> args) {
    // The program name takes slot 0, as in a real argv. It has to go in before the pointers are
    // collected, since inserting moves the strings and may reallocate the vector.
    args.insert(args.begin(), "ombrix");
    std::vector<char *> argv;
    for (std::string &arg : args) argv.push_back(arg.data());
    Parsed parsed;
    // Warnings go to stderr rather than into the result, so stderr is captured around the call.
    // Googletest allows one stderr capture at a time, so each start needs its matching
    // GetCapturedStderr before the next Parse.
    testing::internal::CaptureStderr();
    parsed.result =
        Options_Parse(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    parsed.warnings = testing::internal::GetCapturedStderr();
    return parsed;
}

}  // namespace

// The first row pins the defaults: border 8, scale 0, both switches off. Out-of-range borders are
// still accepted but clamped with a warning: -3 becomes 0 and 100000 becomes 4096, while 4096
// itself passes silently.
TEST(Options, AcceptedLines) {
    struct Case {
        std::vector<std::string> args;
        std::string image;
        int border, scale;
        bool windowed, aspect;
        std::string warning;
    };
    const Case cases[] = {
        {{"game.nes"}, "game.nes", 8, 0, false, false, ""},
        {{"game.nes", "-b", "0"}, "game.nes", 0, 0, false, false, ""},
        {{"game.nes", "-b", "16"}, "game.nes", 16, 0, false, false, ""},
        {{"-b", "16", "game.nes"}, "game.nes", 16, 0, false, false, ""},
        {{"game.nes", "-b", "-3"},
         "game.nes",
         0,
         0,
         false,
         false,
         "A negative border makes no sense; using 0.\n"},
        {{"game.nes", "-b", "100000"},
         "game.nes",
         4096,
         0,
         false,
         false,
         "Border 100000 is too large; using 4096.\n"},
        {{"game.nes", "-b", "4096"}, "game.nes", 4096, 0, false, false, ""},
        {{"game.nes", "-s", "3", "-w", "-a"}, "game.nes", 8, 3, true, true, ""},
        {{"--", "-odd name.nes"}, "-odd name.nes", 8, 0, false, false, ""},
        {{"-"}, "-", 8, 0, false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Parsed parsed = Parse(c.args);
        // Stops the test at the first refused line, because comparing the options of a failed
        // parse would only add noise.
        ASSERT_EQ(parsed.result, OptionsResult::Run) << parsed.error;
        EXPECT_EQ(parsed.options.image, c.image);
        EXPECT_EQ(parsed.options.border, c.border);
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.windowed, c.windowed);
        EXPECT_EQ(parsed.options.aspect, c.aspect);
        // Compares the whole captured text, so a row with an empty warning also demands that
        // nothing was printed.
        EXPECT_EQ(parsed.warnings, c.warning);
    }
}

TEST(Options, RefusedLines) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Twenty nines do not fit in 64 bits, so that border is refused as not a number, unlike
    // 100000, which is read and then clamped.
    const Case cases[] = {
        {{"game.nes", "-b", "abc"}, "The border after -b must be a whole number, not \"abc\"."},
        {{"game.nes", "-b", "12xyz"}, "The border after -b must be a whole number, not \"12xyz\"."},
        {{"game.nes", "-b", ""}, "The border after -b must be a whole number, not \"\"."},
        // Plain digits only: what strtol would skip or take as a sign is refused.
        {{"game.nes", "-b", " 12"}, "The border after -b must be a whole number, not \" 12\"."},
        {{"game.nes", "-b", "+12"}, "The border after -b must be a whole number, not \"+12\"."},
        {{"game.nes", "-b", "-"}, "The border after -b must be a whole number, not \"-\"."},
        {{"game.nes", "-b", "- 3"}, "The border after -b must be a whole number, not \"- 3\"."},
        {{"game.nes", "-b", "12 "}, "The border after -b must be a whole number, not \"12 \"."},
        {{"game.nes", "-s", "+3"},
         "The scale after -s must be a whole number from 1 to 8, not \"+3\"."},
        {{"game.nes", "-s", "\t3"},
         "The scale after -s must be a whole number from 1 to 8, not \"\t3\"."},
        {{"game.nes", "-b", "99999999999999999999"},
         "The border after -b must be a whole number, not \"99999999999999999999\"."},
        {{"game.nes", "-b"}, "The option -b needs a number after it."},
        {{"game.nes", "-s"}, "The option -s needs a number after it."},
        {{"game.nes", "-s", "0"},
         "The scale after -s must be a whole number from 1 to 8, not \"0\"."},
        {{"game.nes", "-x", "16"}, "Unknown option \"-x\"."},
        {{"game.nes", "--border=3"}, "Unknown option \"--border=3\"."},
        {{"game.nes", "other.nes"}, "One image at a time: \"other.nes\" is one too many."},
        {{"-w"}, "No image named."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        Parsed parsed = Parse(c.args);
        // A mismatch here does not end the loop, so one run reports every row that differs.
        EXPECT_EQ(parsed.result, OptionsResult::Error);
        EXPECT_EQ(parsed.error, c.error);
    }
}

// No arguments at all gives Usage, whereas options without an image, such as -w alone, are an
// Error.
TEST(Options, UsageAndHelp) {
    EXPECT_EQ(Parse({}).result, OptionsResult::Usage);
    EXPECT_EQ(Parse({"--help"}).result, OptionsResult::Help);
    // Order matters: the bad border comes before --help and decides the result, while a valid
    // image before --help still gives Help.
    EXPECT_EQ(Parse({"game.nes", "-b", "abc", "--help"}).result, OptionsResult::Error);
    EXPECT_EQ(Parse({"game.nes", "--help"}).result, OptionsResult::Help);
    EXPECT_EQ(Parse({"--", "--help"}).options.image, "--help");  // a file of that name
}
