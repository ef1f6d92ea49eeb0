// Movies in the window: a state loaded while recording takes the movie back to its frame and
// counts a rerecord, a state from outside the movie is refused, the reset button is recorded
// as its frame's command, and what the window recorded replays in the headless host to the
// same memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/movie.h"
#include "core/savestate.h"
#include "core/sram.h"
#include "core/state.h"
#include "frontend/frontend.h"
#include "frontend/movies.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

SDL_Event KeyDown(SDLKey sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

// Frames as the loop runs them, the player holding `buttons` on controller 1.
void RunFrames(uint32_t frames, uint32_t buttons) {
    dwPad1 = buttons;
    for (uint32_t end = Timeline_Frame() + frames; Timeline_Frame() < end;) {
        Ombrix_RunLine();
        Ombrix_Wait();
    }
}

// A key, carried out at the end of the next line as the loop does it.
void Press(SDLKey key) {
    handle_event(KeyDown(key));
    Ombrix_RunLine();
    Ombrix_Wait();
}

std::vector<uint8_t> WorkRam() { return std::vector<uint8_t>(RAM, RAM + 0x800); }

}  // namespace

TEST(WindowMovies, StatesRewriteTheMovieAndItReplaysHeadless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
    ASSERT_NE(screen, nullptr);
    szRomName = TempPath("count.nes");
    WriteFile(szRomName, ReadFileBytes(FixturePath("frame_count.nes")));
    std::string movie_path = TempPath("take.fm2"), error;
    ASSERT_EQ(Ombrix_Load(szRomName.c_str()), 0);
    ASSERT_TRUE(Movies_StartRecording(movie_path, szRomName, error)) << error;
    Ombrix_Init();
    Timeline_Reset();
    // Unpaced: fast-forward as fast as possible.
    Speed_SetFastForwardFactor(0);
    Input_SetFastForward(true);

    // A state saved before a slot is used during the movie: slot 2 holds one from outside.
    Press(SDLK_F8);
    ASSERT_EQ(Ombrix_SaveState(States_FileName(szRomName, 2).c_str()), 0);
    Press(SDLK_F6);  // back to slot 1

    RunFrames(40, 0x80);
    Press(SDLK_F5);  // slot 1 at frame 40
    uint32_t saved_at = Timeline_Frame();
    RunFrames(60, 0x01);
    Press(SDLK_F7);
    EXPECT_EQ(Timeline_Frame(), saved_at) << "the movie went back to the state's frame";
    RunFrames(30, 0x40);
    Press(SDLK_F8);
    // Slot 2 was saved outside the movie: refused, the console and the movie go on untouched.
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(Snapshot_Save(before));
    uint32_t frame = Timeline_Frame();
    handle_event(KeyDown(SDLK_F7));
    Ombrix_Wait();
    ASSERT_TRUE(Snapshot_Save(after));
    EXPECT_TRUE(before == after);
    EXPECT_EQ(Timeline_Frame(), frame);
    uint32_t reset_at = Timeline_Frame();
    Press(SDLK_F9);  // the reset button: the command of the next frame
    RunFrames(10, 0x10);
    uint32_t frames = Timeline_Frame();
    std::vector<uint8_t> ram = WorkRam();
    ASSERT_TRUE(Movies_Finish(error)) << error;
    Input_SetFastForward(false);
    Speed_SetFastForwardFactor(SPEED_DEFAULT_FACTOR);

    Movie movie;
    ASSERT_TRUE(Movie_Read(movie_path, movie, error)) << error;
    EXPECT_EQ(movie.rerecords, 1u);
    ASSERT_EQ(movie.frames.size(), frames);
    EXPECT_EQ(movie.frames[saved_at - 1].pad1, 0x80);
    EXPECT_EQ(movie.frames[saved_at].pad1, 0x40) << "the frames after the load replaced the rest";
    EXPECT_EQ(movie.frames.back().pad1, 0x10);
    EXPECT_EQ(movie.frames[reset_at].command, MOVIE_SOFT_RESET);
    EXPECT_EQ(movie.frames[reset_at + 1].command, 0);

    // The headless host plays the movie to the same work RAM.
    std::string dump = TempPath("replay.dump");
    std::string command = BuildPath("ombrix-headless") + " " + szRomName + " --play " + movie_path +
                          " --dump " + dump + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::vector<uint8_t> replay = ReadFileBytes(dump);
    ASSERT_GE(replay.size(), 0x800u);
    EXPECT_TRUE(std::vector<uint8_t>(replay.begin(), replay.begin() + 0x800) == ram);
    SDL_Quit();
}
