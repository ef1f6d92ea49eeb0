// Rewind history: any frame of the history rebuilt by snapshot and replay equals the straight
// run's state at that frame, the depth is kept and bounded, and a new future replaces the old.
#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/rewind.h"
#include "core/savestate.h"
#include "core/state.h"
#include "headless/host.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Random buttons on both controllers, changing every few frames, and a reset now and then:
// the replay must carry commands as well as buttons.
std::vector<MovieFrame> RandomInput(size_t frames, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<MovieFrame> input(frames);
    MovieFrame held;
    for (size_t i = 0; i < frames; ++i) {
        if (random() % 8 == 0) {
            held.pad1 = static_cast<uint8_t>(random());
            held.pad2 = static_cast<uint8_t>(random());
        }
        input[i] = held;
        input[i].command = (i % 97 == 50) ? MOVIE_SOFT_RESET : 0;
    }
    return input;
}

bool Start(const std::string &path, const std::vector<MovieFrame> &input) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = UINT32_MAX;
    Headless.play = input;
    ApuCountOnly = 0;  // the window makes the sound in full
    APU_Mute = 0;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Init();
    return true;
}

// Runs to just after the next vertical blank (the moment states are taken); its frame number.
uint32_t RunFrame() {
    uint32_t frame = Headless.frames_run;
    while (Headless.frames_run == frame) Ombrix_RunLine();
    return frame;
}

std::vector<uint8_t> State() {
    std::vector<uint8_t> state;
    EXPECT_TRUE(Snapshot_Save(state));
    return state;
}

// Rebuilds `frame` as the window does: the snapshot before it, then its inputs replayed.
void Rebuild(uint32_t frame) {
    int64_t from = Rewind_LoadBefore(frame);
    ASSERT_GE(from, 0);
    ASSERT_LT(from, frame);
    Headless.frames_run = static_cast<uint32_t>(from) + 1;
    while (Headless.frames_run <= frame) RunFrame();
}

struct Image {
    const char *name;
    std::string path;
};

std::vector<Image> Images() {
    std::vector<Image> images{{"demo", BuildPath("demo.nes")}};
    if (RomsAvailable()) images.push_back({"board 4", RomPath("demos/mapper4_blade_buster.nes")});
    return images;
}

}  // namespace

TEST(Rewind, EveryFrameOfTheHistoryRebuildsExactly) {
    for (const Image &image : Images()) {
        SCOPED_TRACE(image.name);
        const uint32_t kFrames = 400;
        ASSERT_TRUE(Start(image.path, RandomInput(kFrames + 1, 7)));
        Rewind_Configure(REWIND_DEFAULT_SECONDS);
        std::vector<std::vector<uint8_t>> straight;
        for (uint32_t i = 0; i < kFrames; ++i) {
            uint32_t frame = RunFrame();
            ASSERT_EQ(frame, i);
            ASSERT_TRUE(Rewind_Record(frame, Headless.play[frame]));
            straight.push_back(State());
        }
        EXPECT_EQ(Rewind_Earliest(), 1u);
        // Going back one frame at a time from the end, as holding the key does, and jumps to
        // frames on, after and just before a snapshot.
        for (uint32_t frame : {398u, 397u, 396u, 385u, 384u, 383u, 200u, 51u, 17u, 16u, 15u, 1u}) {
            SCOPED_TRACE(frame);
            ASSERT_TRUE(Rewind_CanRebuild(frame));
            Rebuild(frame);
            EXPECT_TRUE(State() == straight[frame]);
        }
        EXPECT_FALSE(Rewind_CanRebuild(0));  // the first snapshot is frame 0's own
        EXPECT_FALSE(Rewind_CanRebuild(kFrames));
        Ombrix_Fin();
    }
}

TEST(Rewind, ANewFutureReplacesTheOldOne) {
    std::vector<MovieFrame> first = RandomInput(300, 1), second = RandomInput(300, 2);
    ASSERT_TRUE(Start(BuildPath("demo.nes"), first));
    Rewind_Configure(REWIND_DEFAULT_SECONDS);
    for (uint32_t i = 0; i < 250; ++i) Rewind_Record(RunFrame(), Headless.play[i]);
    // Back to frame 100, then on with other input: the history follows the new frames.
    Rebuild(100);
    for (uint32_t i = 101; i < 300; ++i) Headless.play[i] = second[i];
    std::vector<std::vector<uint8_t>> straight(300);
    for (uint32_t i = 101; i < 200; ++i) {
        uint32_t frame = RunFrame();
        Rewind_Record(frame, Headless.play[frame]);
        straight[frame] = State();
    }
    EXPECT_EQ(Rewind_Newest(), 199u);
    EXPECT_FALSE(Rewind_CanRebuild(249));
    for (uint32_t frame : {199u, 150u, 113u, 101u}) {
        Rebuild(frame);
        EXPECT_TRUE(State() == straight[frame]) << frame;
    }
    Ombrix_Fin();
}

TEST(Rewind, DepthAndMemoryAreBounded) {
    const uint32_t kFrames = 1000;
    ASSERT_TRUE(Start(BuildPath("demo.nes"), RandomInput(kFrames, 3)));
    Rewind_Configure(2);  // two seconds: 122 frames
    size_t bound = 0;
    for (uint32_t i = 0; i < kFrames; ++i) {
        Rewind_Record(RunFrame(), Headless.play[i]);
        if (i == 300) bound = Rewind_MemoryBound();
        ASSERT_LE(Rewind_MemoryUsed(), Rewind_MemoryBound());
    }
    uint32_t depth = 2 * REWIND_FRAMES_PER_SECOND;
    EXPECT_LE(Rewind_Earliest(), kFrames - depth);
    EXPECT_GT(Rewind_Earliest() + REWIND_INTERVAL + 1, kFrames - depth);
    EXPECT_EQ(Rewind_MemoryBound(), bound);  // fixed once the ring is full
    EXPECT_LE(bound, (depth / REWIND_INTERVAL + 2) * size_t{64 << 10} + 4096);
    // Off: nothing is kept.
    Rewind_Configure(0);
    Rewind_Record(RunFrame(), {});
    EXPECT_TRUE(Rewind_Empty());
    Rewind_Configure(REWIND_DEFAULT_SECONDS);
    Ombrix_Fin();
}

TEST(Rewind, AGapInTheFramesStartsAfresh) {
    ASSERT_TRUE(Start(BuildPath("demo.nes"), RandomInput(100, 4)));
    Rewind_Configure(REWIND_DEFAULT_SECONDS);
    for (uint32_t i = 0; i < 40; ++i) Rewind_Record(RunFrame(), Headless.play[i]);
    Headless.frames_run = 60;  // frames 40-59 were never recorded
    Rewind_Record(RunFrame(), Headless.play[60]);
    EXPECT_FALSE(Rewind_CanRebuild(30));
    EXPECT_EQ(Rewind_Earliest(), 61u);
    Ombrix_Fin();
}
