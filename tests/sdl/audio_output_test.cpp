// Audio output through SDL: mixing into the ring, the hand-over to the callback, and pacing.
#include <gtest/gtest.h>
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
    void TearDown() override {
        Ombrix_SoundClose();
        SDL_Quit();
        APU_Mute = 0;
        quit = 0;
        dwSystem = 0;
    }
};

// A frame whose five channel buffers hold the same bytes, so that their mix (the sum over
// five) is exactly those bytes.
struct Frame {
    std::vector<uint8_t> wave;
    explicit Frame(std::vector<uint8_t> mixed) : wave(std::move(mixed)) {}
    void Output() const {
        const uint8_t *w = wave.data();
        Ombrix_SoundOutput(static_cast<int>(wave.size()), w, w, w, w, w);
    }
};

std::vector<uint8_t> Pattern(int count, int seed) {
    std::vector<uint8_t> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        v[static_cast<size_t>(i)] = static_cast<uint8_t>((seed + i * 3) % 181);
    return v;
}

// Keeps the producer's view of the device alive without taking the waiting half.
void Heartbeat(std::chrono::milliseconds for_how_long) {
    Uint8 none[1];
    auto end = Clock::now() + for_how_long;
    while (Clock::now() < end) {
        waveout(nullptr, none, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The disk driver writes the device's own format, into which SDL may have converted our
// unsigned 8-bit mono: read the file back as 8-bit, or as signed 16-bit mono or stereo,
// whichever layout shows the first produced half.
std::vector<uint8_t> DecodeDiskFile(const std::vector<uint8_t> &file,
                                    const std::vector<uint8_t> &produced) {
    for (size_t frame_bytes : {1u, 2u, 4u}) {
        std::vector<uint8_t> samples;
        for (size_t at = 0; at + frame_bytes <= file.size(); at += frame_bytes) {
            if (frame_bytes == 1) {
                samples.push_back(file[at]);
                continue;
            }
            int16_t s16 = static_cast<int16_t>(file[at] | file[at + 1] << 8);
            samples.push_back(static_cast<uint8_t>(std::lround(s16 / 256.0) + 128));
        }
        for (size_t at = 0; at + AUDIO_HALF <= samples.size(); at += AUDIO_HALF)
            if (std::equal(produced.begin(), produced.begin() + AUDIO_HALF,
                           samples.begin() + static_cast<long>(at)))
                return samples;
    }
    return {};
}

// Frames of the emulation loop, counted through the board's vertical-blank hook.
struct LoopRun {
    int warmup = 30;
    int frames = 180;
    int seen = 0;
    int pacing = 0;  // measured frames during which the device set the pace
    Clock::time_point start, end;
};
LoopRun g_run;

void CountFrame() {
    ++g_run.seen;
    if (g_run.seen == g_run.warmup) g_run.start = Clock::now();
    if (g_run.seen > g_run.warmup && Audio_IsPacing()) ++g_run.pacing;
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

// The console runs at 60.0988 frames per second; the dummy device's 23 ms buffers make 60.6.
// Loaded machines stretch frames, so the bounds are wide; a loop that is not paced at all
// runs at thousands of frames per second.
constexpr double kSlowest = 50.0;
constexpr double kFastest = 66.0;

}  // namespace

TEST_F(AudioOutput, FirstFrameFillsHalfOneSecondCompletesItAndWaits) {
    Start("dummy");
    ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    SDL_PauseAudio(1);  // from here only this test calls back

    Frame first(Pattern(735, 0));
    first.Output();  // no half complete: returns at once
    EXPECT_EQ(waveptr, 735);
    EXPECT_EQ(wavflag.load(), 0);
    EXPECT_EQ(wavdone.load(), 1);
    EXPECT_TRUE(std::equal(first.wave.begin(), first.wave.end(), final_wave));

    Uint8 stream[2048];
    std::fill(std::begin(stream), std::end(stream), 0xEE);
    waveout(nullptr, stream, 256);  // nothing waiting: nothing taken, the held level (0) plays
    EXPECT_EQ(wavdone.load(), 1);
    EXPECT_EQ(stream[0], 0);
    EXPECT_EQ(stream[255], 0);

    Frame second(Pattern(735, 100));
    std::atomic<bool> returned{false};
    std::thread producer([&] {
        second.Output();
        returned = true;
    });
    while (wavdone.load(std::memory_order_acquire) != 0) waveout(nullptr, stream, 0);
    // Half 1 is complete after the second frame's 289th sample; the producer waits on it.
    EXPECT_EQ(waveptr, 1024);
    EXPECT_EQ(wavflag.load(), 1);
    EXPECT_TRUE(std::equal(second.wave.begin(), second.wave.begin() + 289, final_wave + 735));
    Heartbeat(std::chrono::milliseconds(60));
    EXPECT_FALSE(returned.load());

    // A device with smaller buffers takes the half in pieces; the wait ends with the last.
    waveout(nullptr, stream, 512);
    EXPECT_TRUE(std::equal(stream, stream + 512, final_wave));
    EXPECT_EQ(wavdone.load(), 0);
    Heartbeat(std::chrono::milliseconds(30));
    EXPECT_FALSE(returned.load());
    waveout(nullptr, stream, 2048);  // never more than the half: the rest holds its last sample
    EXPECT_TRUE(std::equal(stream, stream + 512, final_wave + 512));
    EXPECT_TRUE(std::all_of(stream + 512, stream + 2048,
                            [](Uint8 v) { return v == final_wave[1023]; }));
    producer.join();
    EXPECT_EQ(wavdone.load(), 1);
    EXPECT_EQ(wavflag.load(), 0);
    EXPECT_EQ(waveptr, 1024 + 735 - 289);
    EXPECT_TRUE(std::equal(second.wave.begin() + 289, second.wave.end(), final_wave + 1024));
}

TEST_F(AudioOutput, MixIsSumOverFiveAndSilenceIsZero) {
    Start("dummy");
    ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    SDL_PauseAudio(1);
    std::fill(std::begin(final_wave), std::end(final_wave), 0xAA);
    std::vector<uint8_t> silent(735, 0);
    Ombrix_SoundOutput(735, silent.data(), silent.data(), silent.data(), silent.data(),
                       silent.data());
    EXPECT_TRUE(std::all_of(final_wave, final_wave + 735, [](uint8_t v) { return v == 0; }));

    // Channel ranges at their tops, and sums that truncate.
    uint8_t w1[] = {255, 4, 1}, w2[] = {255, 0, 1}, w3[] = {255, 0, 1}, w4[] = {15, 0, 1},
            w5[] = {127, 0, 0};
    Ombrix_SoundOutput(3, w1, w2, w3, w4, w5);
    EXPECT_EQ(final_wave[735], 181);
    EXPECT_EQ(final_wave[736], 0);
    EXPECT_EQ(final_wave[737], 0);
    EXPECT_EQ(waveptr, 738);
}

TEST_F(AudioOutput, DeviceTakesEveryHalfOnceInOrder) {
    // The disk driver writes what the callback hands it to a file, at the device's pace.
    std::string file = TempPath("disk-audio.raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Start("disk");
    ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    ASSERT_EQ(audio_spec.format, AUDIO_U8);
    const int frames = 150;
    std::vector<uint8_t> produced;
    for (int f = 0; f < frames; ++f) {
        Frame frame(Pattern(735, f * 7));
        frame.Output();
        produced.insert(produced.end(), frame.wave.begin(), frame.wave.end());
    }
    size_t halves = produced.size() / AUDIO_HALF;  // every completed half was waited for
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Ombrix_SoundClose();

    std::vector<uint8_t> played = DecodeDiskFile(ReadFileBytes(file), produced);
    ASSERT_FALSE(played.empty()) << "the first half never reached the device";
    ASSERT_EQ(played.size() % AUDIO_HALF, 0u);
    size_t next = 0;
    uint8_t held = 0;
    for (size_t at = 0; at < played.size(); at += AUDIO_HALF) {
        const uint8_t *block = played.data() + at;
        if (next < halves &&
            std::equal(block, block + AUDIO_HALF, produced.data() + next * AUDIO_HALF)) {
            held = block[AUDIO_HALF - 1];
            ++next;
            continue;
        }
        // Between halves the device plays the held level, never samples again; before the
        // first one SDL may still be playing its own silence.
        auto filler = [&](uint8_t v) { return v == held || (next == 0 && v == 0x80); };
        ASSERT_TRUE(std::all_of(block, block + AUDIO_HALF, filler))
            << "buffer " << at / AUDIO_HALF << " after half " << next << ": "
            << testing::PrintToString(std::vector<int>(block, block + 16)) << ", half "
            << next << " is "
            << testing::PrintToString(std::vector<int>(produced.begin() + next * AUDIO_HALF,
                                                       produced.begin() + next * AUDIO_HALF + 16));
    }
    EXPECT_EQ(next, halves);
}

TEST_F(AudioOutput, DevicePacesTheLoop) {
    Start("dummy");
    double fps = RunLoop(180);
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
    EXPECT_EQ(g_run.pacing, g_run.frames);
}

TEST_F(AudioOutput, MutedLoopIsPacedByTime) {
    Start("dummy");
    APU_Mute = 1;
    double fps = RunLoop(180);
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
    EXPECT_EQ(g_run.pacing, 0);
}

TEST_F(AudioOutput, NoDeviceRunsPacedByTime) {
    Start("no-such-driver");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ombrix_SoundOpen(735, 44100), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't Open SDL Audio\n"),
              std::string::npos);
    EXPECT_FALSE(Audio_IsPacing());
    std::vector<uint8_t> wave(735, 50);
    for (int f = 0; f < 100; ++f)  // never waits
        Ombrix_SoundOutput(735, wave.data(), wave.data(), wave.data(), wave.data(), wave.data());

    testing::internal::CaptureStderr();
    double fps = RunLoop(120);
    testing::internal::GetCapturedStderr();
    EXPECT_GT(fps, kSlowest);
    EXPECT_LT(fps, kFastest);
    EXPECT_EQ(g_run.pacing, 0);
}

TEST_F(AudioOutput, SilentDeviceStopsPacingUntilItCallsAgain) {
    Start("dummy");
    ASSERT_EQ(Ombrix_SoundOpen(735, 44100), 1);
    Frame frame(Pattern(735, 1));
    for (int f = 0; f < 10; ++f) frame.Output();
    EXPECT_TRUE(Audio_IsPacing());

    SDL_PauseAudio(1);  // the callbacks stop
    for (int f = 0; f < 100; ++f) frame.Output();  // gives up waiting instead of freezing
    EXPECT_FALSE(Audio_IsPacing());
    EXPECT_EQ(wavdone.load(), 0);  // the last half still waits, untouched

    SDL_PauseAudio(0);
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!(Audio_IsPacing() && wavdone.load() == 1) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(Audio_IsPacing());
    EXPECT_EQ(wavdone.load(), 1);
    for (int f = 0; f < 10; ++f) frame.Output();  // waits for the device again
    EXPECT_TRUE(Audio_IsPacing());
}
