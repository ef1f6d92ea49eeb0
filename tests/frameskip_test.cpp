// Frame skipping: a frame that is not drawn runs the game exactly as one that is drawn.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/state.h"
#include "headless/host.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Runs whole frames (vertical blank to vertical blank) of the image already loaded.
void RunFrames(uint32_t frames) {
    Headless.stop = false;
    Headless.frames_wanted = Headless.frames_run + frames;
    Ombrix_Cycle();
}

// The whole console after `frames` frames from `state` with the given frame skip, as a state
// of its own; the skip itself is the one difference the two runs may have.
std::vector<uint8_t> RunFromState(const std::vector<uint8_t> &state, uint16_t skip,
                                  uint32_t frames) {
    EXPECT_TRUE(Snapshot_Load(state)) << Ombrix_StateMessage();
    FrameSkip = skip;
    RunFrames(frames);
    FrameSkip = FrameCnt = 0;
    std::vector<uint8_t> after;
    EXPECT_TRUE(Snapshot_Save(after)) << Ombrix_StateMessage();
    return after;
}

struct Case {
    std::string image;
    uint32_t start;  // frame of the state
    uint16_t skip;
};

void Check(const Case &c) {
    SCOPED_TRACE(testing::Message() << c.image << " from frame " << c.start << " skip " << c.skip);
    Headless_Reset();
    Headless_InitPalette();
    Headless.capture_frame = false;
    ASSERT_EQ(Ombrix_Load(c.image.c_str()), 0);
    Ombrix_Init();
    RunFrames(c.start);
    std::vector<uint8_t> state;
    ASSERT_TRUE(Snapshot_Save(state)) << Ombrix_StateMessage();
    std::vector<uint8_t> drawn = RunFromState(state, 0, 120);
    std::vector<uint8_t> skipped = RunFromState(state, c.skip, 120);
    EXPECT_TRUE(drawn == skipped) << "the console's state differs after 120 frames";
    Ombrix_ReleaseRom();
}

}  // namespace

TEST(FrameSkip, OverflowFlagAndPatternLatchOnFramesNotDrawn) {
    // Our fixtures: the overflow flag read all frame long, and a board that switches pattern
    // banks on the fetches of the lines it sees drawn.
    for (uint16_t skip : {1, 3, 65535}) {
        Check({FixturePath("sprite_overflow.nes"), 5, skip});
        Check({FixturePath("latch_tiles.nes"), 5, skip});
    }
}

TEST(FrameSkip, SkippedFramesRunRealSoftwareAsDrawnOnes) {
    OMBRIX_NEED_ROMS("ppu/sprite_hit_01_basics.nes", "demos/mapper0_spritecans.nes",
                     "mappers/mapper2_240pee.nes", "demos/mapper4_blade_buster.nes");
    const Case cases[] = {
        // Pattern RAM, written between its cases: the sprite-0 line comes from the decoded copy.
        {"ppu/sprite_hit_01_basics.nes", 0, 3},  {"ppu/sprite_hit_01_basics.nes", 0, 65535},
        {"ppu/sprite_hit_01_basics.nes", 21, 1}, {"demos/mapper0_spritecans.nes", 30, 3},
        {"mappers/mapper2_240pee.nes", 60, 2},   {"demos/mapper4_blade_buster.nes", 100, 3},
    };
    for (const Case &c : cases) Check({RomPath(c.image), c.start, c.skip});
}
