// Input movies: the fm2 reader and writer, and round trips through the headless host.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/movie.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

const char kHeader[] =
    "version 3\nemuVersion 22020\nrerecordCount 7\npalFlag 0\nromFilename game\n"
    "romChecksum base64:AAAAAAAAAAAAAAAAAAAAAA==\nguid 01234567-89AB-CDEF-0123-456789ABCDEF\n"
    "fourscore 0\nport0 1\nport1 1\nport2 0\n";

struct ParseCase {
    const char *name;
    std::string text;
    std::vector<MovieFrame> frames;
};

struct RefusalCase {
    const char *name;
    std::string text;
    std::string message;  // a part of the error
};

std::string Crlf(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Hand-written movies read as their frames say.
TEST(Movie, ReadsHandWrittenFiles) {
    // Each controller field has eight places, the leftmost being bit 7 and the rightmost bit 0.
    // "R......A" is 0x80 + 0x01 = 0x81, and ".L...S.." is 0x40 + 0x04 = 0x44. A dot and a space
    // both mean not pressed, as the third line shows with U alone for 0x10 and B alone for 0x02.
    const std::string body =
        "|0|........|........||\n|0|R......A|.L...S..||\n|1|   U    |      B ||\n";
    const std::vector<MovieFrame> frames = {{0, 0, 0}, {0, 0x81, 0x44}, {1, 0x10, 0x02}};
    // The place in the field decides the button, not the letter: "*.*.*.*." sets bits 7, 5, 3 and
    // 1, which is 0xAA. In the last case port1 is 0, so its field may be empty and reads as no
    // buttons.
    const ParseCase cases[] = {
        {"unix line ends", kHeader + body, frames},
        {"windows line ends", Crlf(kHeader + body), frames},
        {"comments, subtitles and blank lines",
         std::string(kHeader) + "comment author someone\ncomment a note\nsubtitle 5 hi\n\n" + body,
         frames},
        {"any other character presses",
         std::string(kHeader) + "|2|xxxxxxxx|*.*.*.*.||\n",
         {{2, 0xFF, 0xAA}}},
        {"a port with nothing in it",
         "version 3\nport0 1\nport1 0\nport2 0\n|0|.......A|||\n",
         {{0, 0x01, 0}}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.name);
        Movie movie;
        std::string error;
        ASSERT_TRUE(Movie_Parse(c.text, movie, error)) << error;
        EXPECT_EQ(movie.frames, c.frames);
    }
    Movie movie;
    std::string error;
    ASSERT_TRUE(
        Movie_Parse(std::string(kHeader) + "comment author someone\n" + body, movie, error));
    EXPECT_EQ(movie.rerecords, 7u);
    EXPECT_EQ(movie.author, "someone");
    EXPECT_EQ(movie.guid, "01234567-89AB-CDEF-0123-456789ABCDEF");
    // What is written reads back the same.
    Movie again;
    // Formatting and parsing again checks the writer against the reader, header values included,
    // without fixing the exact text written.
    ASSERT_TRUE(Movie_Parse(Movie_Format(movie), again, error)) << error;
    EXPECT_EQ(again.frames, movie.frames);
    EXPECT_EQ(again.rom_checksum, movie.rom_checksum);
    EXPECT_EQ(again.rerecords, 7u);
}

TEST(Movie, RefusesWhatCannotPlay) {
    // A valid input line, so that in the cases using it the header is the only reason to refuse.
    const std::string line = "|0|........|........||\n";
    // The third column needs to be only a part of the error, which leaves the rest of the wording
    // free to change. The two truncated cases differ: one line ends inside the second field, the
    // other has a first field of seven characters instead of eight.
    const RefusalCase cases[] = {
        {"another version", "version 2\n" + line, "version 2"},
        {"no version first", "emuVersion 1\nversion 3\n" + line, "first line"},
        {"a binary log", "version 3\nbinary 1\n", "binary input log"},
        {"fourscore", "version 3\nfourscore 1\n" + line, "fourscore"},
        {"PAL", "version 3\npalFlag 1\n" + line, "PAL"},
        {"a zapper", "version 3\nport1 2\n" + line, "port1 2"},
        {"a truncated line", std::string(kHeader) + "|0|........|....\n", "line 12: truncated"},
        {"a short controller field", std::string(kHeader) + "|0|.......|........||\n",
         "line 12: truncated"},
        {"unknown command bits", std::string(kHeader) + "|4|........|........||\n",
         "unknown command bits"},
        {"a bad command", std::string(kHeader) + "|x|........|........||\n", "bad command"},
        {"header among the input", std::string(kHeader) + line + "rerecordCount 2\n" + line,
         "header line among"},
        {"a start state outside the folder", "version 3\nombrixState ../x.ss\n", "start state"},
        {"empty", "", "no 'version 3'"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        Movie movie;
        std::string error;
        EXPECT_FALSE(Movie_Parse(c.text, movie, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

namespace {

// The shell splits the arguments, so the paths in them must hold no spaces. The result is the exit
// status, or -1 when the command did not end by exiting, which no expected status can match.
int RunTool(const std::string &args) {
    std::string command = BuildPath("ombrix-headless") + " " + args + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a run leaves: work and cartridge RAM, the last picture and the whole sound.
struct Outputs {
    std::vector<uint8_t> ram, picture, sound;
    bool operator==(const Outputs &) const = default;
};

Outputs RunAndCollect(const std::string &image, const std::string &args, const std::string &tag) {
    std::string dump = TempPath(tag + ".bin"), png = TempPath(tag + ".png"),
                wav = TempPath(tag + ".wav");
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
    // has to return one. After a failed run the files are still read, and the caller compares
    // whatever is there.
    EXPECT_EQ(RunTool(image + " " + args + " --dump " + dump + " --screenshot " + png +
                      " --audio " + wav),
              0)
        << args;
    return {ReadFileBytes(dump), ReadFileBytes(png), ReadFileBytes(wav)};
}

struct RoundTrip {
    const char *name;
    const char *image;  // a fixture of ours
    bool from_state;    // the recording starts from a state saved at frame 40
    std::string script;
};

}  // namespace

// Recorded from a script and replayed, a movie gives the same console; its lines are what the
// script held, frame by frame.
TEST(Movie, RecordedRunsReplayExactly) {
    // The prefix 2: addresses the second controller. Some cases append a reset or power line for
    // an earlier frame after the one for 150, so the script reader must accept frames out of
    // order.
    const std::string both = "5 Right A 2:Left 2:B\n40 Start\n41\n90 Up 2:Start\n150\n";
    const RoundTrip cases[] = {
        {"demo from power-on", "demo.nes", false, both},
        {"demo from a state, with a reset", "demo.nes", true, both + "120 Reset\n"},
        {"both controllers shown", "fixtures/pads.nes", false, both},
        {"board 5 with a power cycle", "fixtures/resume_5.nes", false, both + "100 Power Up\n"},
        {"board 5 from a state, reset and power", "fixtures/resume_5.nes", true,
         both + "60 Reset\n130 Power\n"},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = BuildPath(c.image);
        const std::string script = TempPath("script.txt"), movie = TempPath("movie.fm2");
        WriteFile(script, std::vector<uint8_t>(c.script.begin(), c.script.end()));
        std::string start;
        if (c.from_state) {
            std::string state = TempPath("start.ss");
            // A separate run makes the state, and the recording then starts from it. Script frames
            // count from the start of the recording, so its frame 0 is the first one after the
            // state.
            ASSERT_EQ(RunTool(image + " --frames 40 --save-state " + state), 0);
            start = " --load-state " + state;
        }
        Outputs recorded = RunAndCollect(
            image, "--frames 200 --input " + script + " --record " + movie + start, "recorded");
        // Playback is given nothing but the movie: the input, the length and any start state have
        // to come from it.
        Outputs played = RunAndCollect(image, "--play " + movie, "played");
        // Two runs that wrote nothing would compare equal, so the recording must first be shown to
        // have left something.
        EXPECT_FALSE(recorded.ram.empty());
        EXPECT_TRUE(recorded == played) << "the replay differs from the recording";

        Movie read;
        std::string error;
        ASSERT_TRUE(Movie_Read(movie, read, error)) << error;
        ASSERT_EQ(read.frames.size(), 200u);
        std::vector<Headless_InputStep> steps;
        ASSERT_TRUE(Headless_ParseInput(c.script, steps, error));
        // The same script is set up inside the test process to work out the input expected for
        // each frame. The reset before it clears earlier settings, and the one after the loop
        // keeps this script out of later tests.
        Headless_Reset();
        Headless.input = steps;
        for (uint32_t f = 0; f < 200; ++f) ASSERT_EQ(read.frames[f], Headless_FrameInput(f)) << f;
        Headless_Reset();
        // Only a recording that began from a state may name one; a movie from power-on must leave
        // the field empty.
        EXPECT_EQ(read.start_state.empty(), !c.from_state);
    }
}

// A movie of another image, or one that cannot be read, runs nothing.
TEST(Movie, RefusedMoviesRunNothing) {
    const std::string demo = BuildPath("demo.nes"), pads = BuildPath("fixtures/pads.nes");
    const std::string movie = TempPath("other.fm2"), dump = TempPath("nothing.bin");
    ASSERT_EQ(RunTool(pads + " --frames 10 --record " + movie), 0);
    // A dump left by an earlier run would make the emptiness check below fail, so it is removed
    // first.
    std::remove(dump.c_str());
    // The movie was recorded on the pads image and is played on the demo; status 2 is the refusal,
    // and the dump must not appear.
    EXPECT_EQ(RunTool(demo + " --play " + movie + " --dump " + dump), 2);
    EXPECT_TRUE(ReadFileBytes(dump).empty()) << "nothing runs, nothing is written";
    const std::string bad = TempPath("bad.fm2");
    // The version line is good, but the input line stops five characters into its first controller
    // field.
    const std::string text = "version 3\n|0|.....\n";
    WriteFile(bad, std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_EQ(RunTool(demo + " --play " + bad + " --dump " + dump), 2);
    EXPECT_TRUE(ReadFileBytes(dump).empty());
}
