// The output stage: no offset, no thump at the start, headroom, and the pitch left alone.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include "sound/output.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

std::vector<uint8_t> Stage(const std::vector<uint8_t> &mix) {
    Output_Reset();
    std::vector<uint8_t> out;
    for (uint8_t m : mix) out.push_back(Output_Sample(m));
    return out;
}

// Rising crossings of the mean, counted between the first and the last one.
double MainFrequency(const std::vector<uint8_t> &s) {
    double mean = 0;
    for (uint8_t v : s) mean += v;
    mean /= static_cast<double>(s.size());
    std::vector<size_t> rising;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < mean && s[i] >= mean) rising.push_back(i);
    if (rising.size() < 2) return 0;
    return static_cast<double>(rising.size() - 1) * 44100.0 /
           static_cast<double>(rising.back() - rising.front());
}

double Mean(std::vector<uint8_t>::const_iterator from, std::vector<uint8_t>::const_iterator to) {
    double sum = 0;
    for (auto it = from; it != to; ++it) sum += *it;
    return sum / static_cast<double>(to - from);
}

// The samples of the headless host's WAV (header checked by the headless tests).
std::vector<uint8_t> WavSamples(const std::string &image, int frames) {
    static int counter = 0;
    std::string wav = TempPath("stage" + std::to_string(counter++) + ".wav");
    std::string command = BuildPath("ombrix-headless") + " '" + image + "' --frames " +
                          std::to_string(frames) + " --audio " + wav;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> bytes = ReadFileBytes(wav);
    if (bytes.size() < 44) return {};
    return std::vector<uint8_t>(bytes.begin() + 44, bytes.end());
}

}  // namespace

TEST(OutputStage, RestsAtTheMidpointWhateverLevelTheChannelsHold) {
    // Silence, and a level held from the first sample on (the sample channel's resting level):
    // both play as 128 from the very first sample.
    for (uint8_t level : {0, 12, 64, 181}) {
        SCOPED_TRACE(static_cast<int>(level));
        std::vector<uint8_t> out = Stage(std::vector<uint8_t>(4410, level));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t v) { return v == 128; }));
    }
}

TEST(OutputStage, StepDecaysWithTheTimeConstantOfNinetyHertz) {
    std::vector<uint8_t> mix(2000, 0);
    std::fill(mix.begin() + 1000, mix.end(), 51);
    std::vector<uint8_t> out = Stage(mix);
    EXPECT_EQ(out[999], 128);
    EXPECT_NEAR(out[1000], 128 + 51, 1);
    // One time constant, 1 / (2 pi 90 Hz) = 78 samples later: 1/e of the step is left.
    EXPECT_NEAR(out[1078], 128 + 51 / std::exp(1.0), 1.5);
    EXPECT_EQ(out[1999], 128);  // back at rest: the offset is gone
}

TEST(OutputStage, ClipsTheLoudestMixInsteadOfWrapping) {
    // All five channels at full swing, 441 Hz: the overshoot of the edges would leave the range.
    std::vector<uint8_t> mix(44100);
    for (size_t i = 0; i < mix.size(); ++i) mix[i] = (i / 50) % 2 ? 181 : 0;
    std::vector<uint8_t> out = Stage(mix);
    for (size_t i = 100; i < out.size(); ++i) {
        int expected_side = mix[i] ? 1 : -1;  // above the midpoint right after a rising edge
        if (i % 50 == 0) {
            ASSERT_EQ((out[i] > 128) ? 1 : -1, expected_side) << i;
        }
    }
    EXPECT_LT(*std::min_element(out.begin(), out.end()), 20);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 235);
}

TEST(OutputStage, HeadlessWavIsCentredWithoutThumpAndKeepsThePitch) {
    OMBRIX_NEED_ROMS("cpu/nestest.nes");
    std::vector<uint8_t> silent = WavSamples(RomPath("cpu/nestest.nes"), 30);
    ASSERT_EQ(silent.size(), 30u * 735);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](uint8_t v) { return v == 128; }))
        << "a silent game plays the format's silence";

    std::vector<uint8_t> tone = WavSamples(FixturePath("tone.nes"), 600);
    ASSERT_EQ(tone.size(), 600u * 735);
    // The tone starts with the first frame: every 10 ms of the first 100 ms is centred.
    for (int ms = 0; ms < 100; ms += 10) {
        auto from = tone.begin() + ms * 441;
        EXPECT_NEAR(Mean(from, from + 441), 128, 6) << "at " << ms << " ms";
    }
    EXPECT_GE(*std::min_element(tone.begin(), tone.end()), 10);
    EXPECT_LE(*std::max_element(tone.begin(), tone.end()), 245);
    double expected = 44100.0 * (2u * 681417728u / 253u) / 536870912.0;  // 442.48 Hz
    EXPECT_NEAR(MainFrequency(tone), expected, expected * 0.002);

    // Music too: a ten-second stretch of the demo stays centred and inside the range.
    std::vector<uint8_t> demo = WavSamples(BuildPath("demo.nes"), 600);
    EXPECT_NEAR(Mean(demo.begin(), demo.end()), 128, 1);
    EXPECT_GE(*std::min_element(demo.begin(), demo.end()), 10);
    EXPECT_LE(*std::max_element(demo.begin(), demo.end()), 245);
}
