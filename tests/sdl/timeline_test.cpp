// Rewind in the window: each frame shown while the key is held is one frame further back, the
// sound output is silent meanwhile, and letting go leaves the console exactly as it was at
// that frame, from where the game plays on.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/rewind.h"
#include "core/savestate.h"
#include "core/sram.h"
#include "frontend/frontend.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

int g_shown;
int g_let_go_after;
double g_sound_while_shown = -1;

// Counts the frames the front end shows; lets go of the key after the asked number.
void CountShown() {
    ++g_shown;
    if (g_shown > 1) g_sound_while_shown = Speed_SoundFactor();
    if (g_shown == g_let_go_after) Timeline_SetRewind(false);
}

std::vector<uint8_t> State() {
    std::vector<uint8_t> state;
    EXPECT_TRUE(Snapshot_Save(state));
    return state;
}

}  // namespace

TEST(WindowRewind, EachShownFrameIsOneBackAndLettingGoResumesThere) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
    ASSERT_NE(screen, nullptr);
    szRomName = FixturePath("frame_count.nes");
    ASSERT_EQ(Ombrix_Load(szRomName.c_str()), 0);
    Ombrix_Init();
    Timeline_Reset();
    Rewind_Configure(REWIND_DEFAULT_SECONDS);
    Speed_SetFastForwardFactor(0);  // unpaced
    Input_SetFastForward(true);

    std::vector<std::vector<uint8_t>> straight;
    while (Timeline_Frame() < 100) {
        uint32_t frame = Timeline_Frame();
        dwPad1 = frame % 7 == 0 ? 0x81 : 0;
        Ombrix_RunLine();
        Ombrix_Wait();
        if (Timeline_Frame() != frame) straight.push_back(State());
    }
    Input_SetFastForward(false);  // rewinding runs at the game's own speed

    // The first frame shown is the one under way when the key goes down; each after it is one
    // frame further back.
    for (int shown_frames : {30, 2}) {
        SCOPED_TRACE(shown_frames);
        uint32_t from = Timeline_Frame();
        g_shown = 0;
        g_let_go_after = shown_frames;
        Frontend_FrameHook = CountShown;
        Timeline_SetRewind(true);
        while (g_shown < shown_frames || Timeline_Rewinding()) {
            Ombrix_RunLine();
            Ombrix_Wait();
        }
        Frontend_FrameHook = nullptr;
        EXPECT_EQ(Overlay_Status(), "") << "the status line still says so";
        uint32_t last_shown = from + 1 - shown_frames;
        EXPECT_EQ(Timeline_Frame(), last_shown + 1);
        EXPECT_TRUE(State() == straight[last_shown]) << "not the state of that frame";
        EXPECT_EQ(g_sound_while_shown, 0.0) << "sound while rewinding";
    }
    // Playing on from there with the same input gives the same frames again.
    Input_SetFastForward(true);
    for (uint32_t frame = Timeline_Frame(); frame < 90;) {
        dwPad1 = frame % 7 == 0 ? 0x81 : 0;
        Ombrix_RunLine();
        Ombrix_Wait();
        if (Timeline_Frame() != frame) {
            EXPECT_TRUE(State() == straight[frame]) << frame;
        }
        frame = Timeline_Frame();
    }
    Input_SetFastForward(false);
    Speed_SetFastForwardFactor(SPEED_DEFAULT_FACTOR);
    SDL_Quit();
}
