// Audio output through SDL: the ring, its priming and underruns, rate control, and pacing.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>
#include "core/host.h"
#include "core/loop.h"
#include "frontend/audio.h"
#include "frontend/frontend.h"
#include "mapper/mapper.h"
#include "sound/apu.h"
#include "sound/output.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

using Clock = std::chrono::steady_clock;

class AudioOutput : public testing::Test {
protected:
    // Every case picks its own audio driver before SDL starts.
    void Start(const char *audio_driver) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
        ASSERT_NE(screen, nullptr);
    }
    // An open device whose callbacks only the test makes.
    void StartQuiet() {
        Start("dummy");
        ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
        SDL_PauseAudio(1);
    }
    void TearDown() override {
        Ombrix_SoundClose();
        SDL_Quit();
        APU_Mute = 0;
        quit = 0;
        dwSystem = 0;
    }
};

// One frame of 735 samples whose five channel buffers hold the same bytes, so that their mix
// (the sum over five) is exactly those bytes.
void OutputFrame(const std::vector<uint8_t> &mixed) {
    const uint8_t *w = mixed.data();
    Ombrix_SoundOutput(static_cast<int>(mixed.size()), w, w, w, w, w);
}

// A square wave of the given half period in mix units 0 / level, continuing frame to frame.
std::vector<uint8_t> Square(int frame, int half, uint8_t level) {
    std::vector<uint8_t> v(735);
    for (int i = 0; i < 735; ++i)
        v[static_cast<size_t>(i)] = ((frame * 735 + i) / half) % 2 ? level : 0;
    return v;
}

std::vector<uint8_t> Callback(int len) {
    std::vector<uint8_t> stream(static_cast<size_t>(len), 0xEE);
    waveout(nullptr, stream.data(), len);
    return stream;
}

bool All(const std::vector<uint8_t> &v, uint8_t value) {
    return std::all_of(v.begin(), v.end(), [&](uint8_t s) { return s == value; });
}

// Frames of the emulation loop, counted through the board's vertical-blank hook.
struct LoopRun {
    int warmup = 30;
    int frames = 180;
    int seen = 0;
    Clock::time_point start, end;
};
LoopRun g_run;

void CountFrame() {
    ++g_run.seen;
    if (g_run.seen == g_run.warmup) g_run.start = Clock::now();
    if (g_run.seen == g_run.warmup + g_run.frames) {
        g_run.end = Clock::now();
        quit = 1;
        dwSystem |= 1;
    }
}

// Runs a silent cartridge in the emulation loop; returns the frames per second it ran at.
double RunLoop(int frames) {
    g_run = LoopRun{};
    g_run.frames = frames;
    if (LoadImage(MakeNumberedImage({})) != 0) return 0;
    MapperVSync = CountFrame;
    Ombrix_Main();
    double fps = g_run.frames / std::chrono::duration<double>(g_run.end - g_run.start).count();
    std::printf("%d frames at %.2f frames per second\n", g_run.frames, fps);
    return fps;
}

// The console runs at 60.0988 frames per second. Loaded machines stretch frames, so the bounds
// are wide; a loop that is not paced at all runs at thousands of frames per second.
constexpr double kSlowest = 50.0;
constexpr double kFastest = 66.0;

}  // namespace

TEST_F(AudioOutput, StartsAtSilenceThenPlaysTheRingInOrderOncePrimed) {
    StartQuiet();
    // Before the ring holds its target the device plays the format's silence: no thump.
    EXPECT_TRUE(All(Callback(1024), OUTPUT_MIDPOINT));
    for (int f = 0; f < 3; ++f) OutputFrame(Square(f, 50, 51));
    ASSERT_LT(Audio_Fill(), AUDIO_TARGET);
    EXPECT_TRUE(All(Callback(1024), OUTPUT_MIDPOINT)) << "played before the ring was primed";
    EXPECT_EQ(Audio_Fill(), waveptr.load()) << "nothing taken while priming";

    for (int f = 3; Audio_Fill() < AUDIO_TARGET; ++f) OutputFrame(Square(f, 50, 51));
    std::vector<uint8_t> expected(final_wave, final_wave + 1024);
    std::vector<uint8_t> played = Callback(1024);
    EXPECT_EQ(played, expected);
    EXPECT_EQ(waveplayed.load(), 1024u);
    // The tone after the output stage: centred, both sides of the midpoint.
    EXPECT_GT(*std::max_element(played.begin(), played.end()), 150);
    EXPECT_LT(*std::min_element(played.begin(), played.end()), 106);
    EXPECT_EQ(Audio_Underruns.load(), 0u);
}

// A glide from the last level to the midpoint: each step small, there within about 4 ms.
static void ExpectFade(const std::vector<uint8_t> &samples, uint8_t from) {
    int previous = from;
    size_t reached = samples.size();
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_LE(std::abs(samples[i] - previous), 1) << "a step at sample " << i;
        previous = samples[i];
        if (samples[i] == OUTPUT_MIDPOINT && reached == samples.size()) reached = i;
    }
    EXPECT_LE(reached, 200u) << "the midpoint reached after " << reached << " samples";
    EXPECT_TRUE(std::all_of(samples.begin() + static_cast<long>(std::min(reached, samples.size())),
                            samples.end(), [](uint8_t v) { return v == OUTPUT_MIDPOINT; }))
        << "the level leaves the midpoint again";
}

TEST_F(AudioOutput, DryRingFadesToTheMidpointUntilItHoldsItsTargetAgain) {
    StartQuiet();
    // A loud constant level: the output stage moves it away from the midpoint.
    for (int f = 0; Audio_Fill() < AUDIO_TARGET; ++f) OutputFrame(Square(f, 50, 51));
    uint32_t fill = Audio_Fill();
    std::vector<uint8_t> ring(final_wave, final_wave + fill);
    Callback(1024);
    Callback(1024);
    std::vector<uint8_t> last = Callback(2048);  // more than is left: paused, muted, a stall
    uint32_t left = fill - 2048;
    EXPECT_TRUE(std::equal(last.begin(), last.begin() + left, ring.begin() + 2048));
    ASSERT_NE(ring[fill - 1], OUTPUT_MIDPOINT) << "the case needs a level away from the midpoint";
    ExpectFade(std::vector<uint8_t>(last.begin() + left, last.end()), ring[fill - 1]);
    EXPECT_EQ(Audio_Underruns.load(), 1u);
    EXPECT_EQ(Audio_HeldSamples.load(), 2048u - left);

    // Below the target: still silent, and not counted as a new hole; at the target it plays.
    int f = 0;
    for (; Audio_Fill() + 735 < AUDIO_TARGET; ++f) OutputFrame(Square(f, 50, 51));
    EXPECT_TRUE(All(Callback(1024), OUTPUT_MIDPOINT));
    EXPECT_EQ(Audio_Underruns.load(), 1u) << "a held buffer while priming is not a new hole";
    OutputFrame(Square(f, 50, 51));
    ASSERT_GE(Audio_Fill(), AUDIO_TARGET);
    uint32_t at = waveplayed.load();
    std::vector<uint8_t> again = Callback(1024);
    for (uint32_t i = 0; i < 1024; ++i) ASSERT_EQ(again[i], final_wave[(at + i) % AUDIO_RING]) << i;
}

TEST_F(AudioOutput, ClosingFadesTheLastBufferToTheMidpoint) {
    Start("dummy");
    ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    SDL_PauseAudio(1);
    for (int f = 0; Audio_Fill() < AUDIO_TARGET; ++f) OutputFrame(Square(f, 50, 51));
    std::vector<uint8_t> first = Callback(1000);
    // The device asks for its buffers while the close waits: they glide down, whatever the
    // ring still holds.
    std::vector<uint8_t> during;
    std::thread device([&] {
        SDL_Delay(10);
        std::vector<uint8_t> a = Callback(512), b = Callback(512);
        during.insert(during.end(), a.begin(), a.end());
        during.insert(during.end(), b.begin(), b.end());
    });
    Ombrix_SoundClose();
    device.join();
    ExpectFade(during, first.back());
}

TEST_F(AudioOutput, ResetKeepsTheDeviceOpen) {
    StartQuiet();  // opened, then paused by the test
    for (int f = 0; f < 3; ++f) OutputFrame(Square(f, 50, 51));
    ASSERT_GT(Audio_Fill(), 0u);
    // The reset button opens the sound again: the device stays as it is, the ring starts afresh.
    EXPECT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    EXPECT_EQ(SDL_GetAudioStatus(), SDL_AUDIO_PAUSED) << "the device was closed and opened again";
    EXPECT_EQ(Audio_Fill(), 0u);
}

TEST_F(AudioOutput, RateControlNudgesByAtMostHalfAPercent) {
    const double nominal = 735.0 * 60.0988 / 44100.0;
    EXPECT_DOUBLE_EQ(Audio_Step(AUDIO_TARGET), nominal);
    EXPECT_NEAR(Audio_Step(AUDIO_TARGET / 2), nominal / 1.005, 1e-12);  // low: more output
    EXPECT_NEAR(Audio_Step(0), nominal / 1.005, 1e-12);                 // never beyond the limit
    EXPECT_NEAR(Audio_Step(AUDIO_TARGET * 1.5), nominal / 0.995, 1e-12);
    EXPECT_NEAR(Audio_Step(AUDIO_RING), nominal / 0.995, 1e-12);
    for (uint32_t fill = 0; fill < AUDIO_RING; fill += 256)
        EXPECT_LE(Audio_Step(fill), Audio_Step(fill + 256)) << fill;
}

TEST_F(AudioOutput, RingKeepsItsDepthAgainstDevicesFastAndSlow) {
    // Simulated time: frames at the console's rate, 1024-sample buffers at the device's,
    // the device's clock off by up to 0.4% either way (sound cards are that far off).
    for (double device_error : {0.0, 0.004, -0.004}) {
        SCOPED_TRACE(device_error);
        StartQuiet();
        const double frame = 1.0 / 60.0988, buffer = 1024.0 / (44100.0 * (1.0 + device_error));
        double next_frame = 0, next_buffer = 0;
        uint32_t low = AUDIO_RING, high = 0;
        uint64_t input = 0;
        for (int f = 0; f < 60 * 600;) {  // ten minutes
            if (next_frame <= next_buffer) {
                OutputFrame(Square(f++, 50, 51));
                input += 735;
                next_frame += frame;
            } else {
                Callback(1024);
                next_buffer += buffer;
                if (f > 60 * 60) {  // after a minute of settling
                    low = std::min(low, Audio_Fill());
                    high = std::max(high, Audio_Fill());
                }
            }
        }
        EXPECT_EQ(Audio_Underruns.load(), 0u);
        EXPECT_GT(low, 1024u);
        EXPECT_LT(high, AUDIO_TARGET + 2048u);
        // The long-run ratio follows the device: what it took over what the console made.
        double ratio = static_cast<double>(waveptr.load()) / static_cast<double>(input);
        EXPECT_NEAR(ratio, 44100.0 * (1.0 + device_error) / (735.0 * 60.0988), 0.0005);
        TearDown();
    }
}

TEST_F(AudioOutput, StoppedDeviceNeverHoldsTheEmulationBack) {
    StartQuiet();
    auto start = Clock::now();
    for (int f = 0; f < 100; ++f) OutputFrame(Square(f, 50, 51));  // far more than the ring holds
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2)) << "the producer waited";
    EXPECT_EQ(Audio_Fill(), AUDIO_RING);
    std::vector<uint8_t> ring(final_wave, final_wave + AUDIO_RING);
    EXPECT_EQ(Callback(1024), std::vector<uint8_t>(ring.begin(), ring.begin() + 1024))
        << "a full ring drops the newest samples, never overwrites the waiting ones";
}

TEST_F(AudioOutput, LoopIsPacedByTheFrameClockWithSoundMutedOrNoDevice) {
    Start("dummy");
    double fps = RunLoop(180);
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
    APU_Mute = 1;
    quit = 0;
    dwSystem = 0;
    fps = RunLoop(120);
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
}

TEST_F(AudioOutput, NoDeviceRunsPacedByTime) {
    Start("no-such-driver");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ombrix_SoundOpen(735, 44100), -1);
    // A reset or the next game does not ask again, nor say it again.
    EXPECT_EQ(Ombrix_SoundOpen(735, 44100), -1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("Can't Open SDL Audio - the game runs silently", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::vector<uint8_t> wave(735, 50);
    for (int f = 0; f < 100; ++f)  // never waits
        Ombrix_SoundOutput(735, wave.data(), wave.data(), wave.data(), wave.data(), wave.data());
    EXPECT_EQ(Audio_Fill(), 0u);

    testing::internal::CaptureStderr();
    double fps = RunLoop(120);
    testing::internal::GetCapturedStderr();
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
}
