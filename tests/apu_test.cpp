// The sound unit: register capture, the sample clock, the five channels and the sound reset.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Program memory seen by the sample channel: $8000-$9FFF and $E000-$FFFF.
std::array<uint8_t, 0x2000> g_low_rom;
std::array<uint8_t, 0x2000> g_high_rom;

class Apu : public testing::Test {
protected:
    void SetUp() override {
        Headless_Reset();
        ASSERT_EQ(LoadImage(MakeNumberedImage({})), 0);
        g_low_rom.fill(0);
        g_high_rom.fill(0);
        ROMBANK0 = g_low_rom.data();
        ROMBANK3 = g_high_rom.data();
        APU_Mute = 0;
        g_wPassedClocks = 0;
        // The sound reset leaves these as they are; start every case from the same phase.
        ApuC3Index = ApuC3Skip = 0;
        ApuC5Phaseacc = 0;
        Ombrix_pAPUInit();
    }
    void TearDown() override { APU_Mute = 0; }
};

void Write(uint16_t addr, uint8_t value) { K6502_Write(addr, value); }

// A write whose time stamp is the given cycle of the next sound frame.
void WriteAt(int32_t time, uint16_t addr, uint8_t value) {
    uint16_t saved = entertime;
    entertime = static_cast<uint16_t>(time > 0 ? time : 0);
    g_wPassedClocks = static_cast<uint16_t>(time > 0 ? 0 : -time);
    Write(addr, value);
    entertime = saved;
    g_wPassedClocks = 0;
}

std::vector<uint8_t> Frame(int channel) {
    Ombrix_pAPUVsync();
    const uint8_t *buffer = wave_buffers[channel - 1];
    return std::vector<uint8_t>(buffer, buffer + ApuSamplesPerSync);
}

bool Silent(const std::vector<uint8_t> &samples) {
    return std::all_of(samples.begin(), samples.end(), [](uint8_t v) { return v == 0; });
}

long Count(const std::vector<uint8_t> &samples, uint8_t value, size_t end) {
    return std::count(samples.begin(), samples.begin() + static_cast<long>(end), value);
}

// The distinct levels a buffer steps through, in order.
std::vector<int> Steps(const std::vector<uint8_t> &samples) {
    std::vector<int> steps;
    for (uint8_t v : samples)
        if (steps.empty() || steps.back() != v) steps.push_back(v);
    return steps;
}

void PulseTone(uint8_t a, uint16_t period, uint8_t length_bits = 0) {
    Write(0x4000, a);
    Write(0x4002, static_cast<uint8_t>(period & 0xFF));
    Write(0x4003, static_cast<uint8_t>(length_bits | (period >> 8)));
    Write(0x4015, 0x01);
}

}  // namespace

TEST_F(Apu, PulseTonePeriod256) {
    PulseTone(0x3F, 256);
    std::vector<uint8_t> s = Frame(1);
    EXPECT_EQ(ApuC1Freq, 256u);
    EXPECT_EQ(ApuC1Wave, pulse_87);
    EXPECT_EQ(ApuC1Skip, 0x289D9C00u * 2 / 256);
    // 5323576 per sample: entry 28 (the first low one) at sample 88, the wrap at sample 100.
    EXPECT_EQ(s[0], 255);
    EXPECT_EQ(s[87], 255);
    EXPECT_EQ(s[88], 0);
    EXPECT_EQ(s[99], 0);
    EXPECT_EQ(s[100], 255);
    EXPECT_EQ(Count(s, 255, s.size()) + Count(s, 0, s.size()), 735);
    EXPECT_EQ(ApuC1Atl, 4);  // loaded with 5, one frame stepped
}

// A stretch at volume 0 still moves the phase a step a sample (made in one go): when the
// volume comes up mid-frame the wave is where a tone sounding all along would be.
TEST_F(Apu, PulsePhaseRunsOnThroughASilentStretch) {
    const int32_t per = static_cast<int32_t>(ApuCyclesPerSample);
    PulseTone(0x30, 256);
    WriteAt(50 * per, 0x4000, 0x3F);
    std::vector<uint8_t> s = Frame(1);
    EXPECT_TRUE(Silent(std::vector<uint8_t>(s.begin(), s.begin() + 50)));
    // The first loud sample, the first low entry and the wrap of PulseTonePeriod256.
    EXPECT_EQ(s[50], 255);
    EXPECT_EQ(s[87], 255);
    EXPECT_EQ(s[88], 0);
    EXPECT_EQ(s[99], 0);
    EXPECT_EQ(s[100], 255);
    EXPECT_EQ(ApuC1Index,
              (ApuC1Skip * ApuSamplesPerSync) & 0x1FFFFFFFu);  // the phase wraps at 2^29
}

TEST_F(Apu, PulseDutyAndVolumeFromRegisterA) {
    struct Case {
        uint8_t a;
        long high_of_first_100;
        uint8_t level;
    } cases[] = {{0x3F, 88, 255}, {0x7F, 75, 255}, {0xBF, 50, 255}, {0xFF, 25, 255},
                 {0x35, 88, 85},  {0x25, 88, 85},  {0x30, 0, 0}};
    for (const Case &c : cases) {
        SetUp();
        PulseTone(c.a, 256);
        std::vector<uint8_t> s = Frame(1);
        EXPECT_EQ(Count(s, c.level, 100), c.level ? c.high_of_first_100 : 100) << int(c.a);
    }
}

TEST_F(Apu, PulseLengthCounterCountsFramesUnlessHeld) {
    PulseTone(0x1F, 256);  // bit 5 clear: the counter (5) silences the channel
    for (int frame = 1; frame <= 5; ++frame) EXPECT_FALSE(Silent(Frame(1))) << frame;
    EXPECT_TRUE(Silent(Frame(1)));
    EXPECT_EQ(ApuC1Atl, 0);

    SetUp();
    PulseTone(0x3F, 256);  // bit 5 set: plays on, the counter still steps
    for (int frame = 1; frame <= 8; ++frame) EXPECT_FALSE(Silent(Frame(1))) << frame;
    EXPECT_EQ(ApuC1Atl, 0);
}

TEST_F(Apu, PulsePeriodLimits) {
    struct Case {
        uint16_t period;
        uint8_t b;
        bool plays;
    } cases[] = {{7, 0x00, false},    {8, 0x00, true},     {7, 0x08, false},    {1023, 0x00, true},
                 {1024, 0x00, false}, {1100, 0x00, false}, {1100, 0x08, true},  {1365, 0x01, true},
                 {1366, 0x01, false}, {2032, 0x07, true},  {2047, 0x07, false}, {2047, 0x0F, true}};
    for (const Case &c : cases) {
        SetUp();
        Write(0x4001, c.b);
        PulseTone(0x3F, c.period);
        std::vector<uint8_t> s = Frame(1);
        EXPECT_EQ(!Silent(s), c.plays) << c.period << " b=" << int(c.b);
        if (c.plays) {
            EXPECT_EQ(s[0], 255) << c.period;
        }
    }
}

TEST_F(Apu, SecondPulseUsesItsOwnRegistersAndEnableBit) {
    Write(0x4004, 0xBF);
    Write(0x4006, 0x00);
    Write(0x4007, 0x01);
    Write(0x4015, 0x01);  // channel 1's bit only
    EXPECT_TRUE(Silent(Frame(2)));
    Write(0x4015, 0x02);
    std::vector<uint8_t> s = Frame(2);
    EXPECT_EQ(Count(s, 255, 100), 50);
    EXPECT_TRUE(Silent(std::vector<uint8_t>(wave_buffers[0], wave_buffers[0] + 735)));
}

TEST_F(Apu, SampleClockAppliesEventsByTime) {
    // Event at time t is applied before the first sample i with t < (i + 1) * 41.
    struct Case {
        int32_t time;
        int first;  // first sample at the new level; -1: not within the frame
    } cases[] = {{-100, 0}, {0, 0},    {40, 0},      {41, 1},
                 {409, 9},  {410, 10}, {30094, 734}, {30135, -1}};
    for (const Case &c : cases) {
        SetUp();
        WriteAt(c.time, 0x4011, 0x7F);
        std::vector<uint8_t> s = Frame(5);
        auto first = std::find(s.begin(), s.end(), 127);
        EXPECT_EQ(first == s.end() ? -1 : first - s.begin(), c.first) << c.time;
        if (first != s.end()) {
            EXPECT_EQ(Count(s, 127, s.size()), 735 - c.first) << c.time;
        }
    }
}

TEST_F(Apu, WriteTakesEffectFromFirstSampleOfNextFrame) {
    EXPECT_TRUE(Silent(Frame(1)));
    // Mid-frame, late in a burst: the stamp is small or negative, never in the frame's range.
    entertime = 3;
    g_wPassedClocks = 90;
    PulseTone(0x3F, 256);
    g_wPassedClocks = 0;
    ASSERT_EQ(cur_event, 4);
    EXPECT_LT(ApuEventQueue[0].time, 41);
    std::vector<uint8_t> s = Frame(1);
    EXPECT_EQ(s[0], 255);
    EXPECT_EQ(cur_event, 0);
}

TEST_F(Apu, TwoWritesInOneFrameApplyInOrder) {
    PulseTone(0x3F, 256);
    Write(0x4000, 0x30);  // volume 0 decides
    EXPECT_TRUE(Silent(Frame(1)));
    EXPECT_EQ(ApuC1a, 0x30);

    SetUp();
    Write(0x4000, 0x30);
    PulseTone(0xBF, 256);  // 50% duty, volume 15 decides
    std::vector<uint8_t> s = Frame(1);
    EXPECT_EQ(Count(s, 255, 100), 50);
}

TEST_F(Apu, SilentChannelEndsFrameEarlyAndMissesLaterEvents) {
    PulseTone(0x3F, 256);
    WriteAt(41 * 100, 0x4002, 0x07);  // period 7 from sample 100
    WriteAt(41 * 100, 0x4003, 0x00);
    WriteAt(41 * 200, 0x4002, 0x00);  // period 256 again: never reaches the channel
    WriteAt(41 * 200, 0x4003, 0x01);
    WriteAt(41 * 300, 0x4015, 0x00);  // would clear the length counter
    std::vector<uint8_t> s = Frame(1);
    EXPECT_EQ(s[0], 255);
    EXPECT_TRUE(Silent(std::vector<uint8_t>(s.begin() + 100, s.end())));
    EXPECT_EQ(ApuC1Freq, 7u);
    EXPECT_EQ(ApuC1Atl, 4);  // reloaded by the $4003 write at sample 100, then stepped
    // The other channels scan the same queue and see the late $4015 write.
    EXPECT_EQ(ApuCtrl, 0x00);
}

TEST_F(Apu, OnlySoundRegistersAreRecorded) {
    for (uint16_t addr : {0x4014, 0x4016, 0x4017}) Write(addr, 0x01);
    EXPECT_EQ(cur_event, 0);
    Write(0x4013, 0x01);
    Write(0x4015, 0x01);
    ASSERT_EQ(cur_event, 2);
    EXPECT_EQ(ApuEventQueue[0].type, 0x13);
    EXPECT_EQ(ApuEventQueue[1].type, APU_EVENT_CONTROL);
    EXPECT_EQ(ApuEventQueue[1].data, 0x01);
}

TEST_F(Apu, MutedChannelWritesAreLostControlWritesKept) {
    PulseTone(0x3F, 256);
    Frame(1);
    APU_Mute = 1;
    Write(0x4002, 0x80);  // lost
    Write(0x4015, 0x00);  // kept for the next sound frame
    EXPECT_EQ(cur_event, 1);
    APU_Mute = 0;
    std::vector<uint8_t> s = Frame(1);
    EXPECT_TRUE(Silent(s));
    EXPECT_EQ(ApuC1c, 0x00);
    EXPECT_EQ(ApuC1Atl, 0);
    EXPECT_EQ(ApuCtrl, 0x00);
}

namespace {

// Everything a long mute could disturb, after one sound frame.
struct SoundSnapshot {
    std::vector<uint8_t> samples;
    uint8_t ctrl, atl1;
    uint16_t address;
    int32_t length;
    bool operator==(const SoundSnapshot &) const = default;
};

// Pulse 1 counting (bit 5 clear, 127 frames) and a 17-byte sample playing; then the given
// $4015 writes while muted, and one frame with the sound back on.
SoundSnapshot AfterMutedControlWrites(const std::vector<uint8_t> &writes) {
    Write(0x4010, 0x00);  // rate 0: about 70 bits, 9 bytes, a frame
    Write(0x4012, 0x00);
    Write(0x4013, 0x01);
    PulseTone(0x1F, 256, 0x08);
    Write(0x4015, 0x1F);
    Ombrix_pAPUVsync();
    APU_Mute = 1;
    for (uint8_t value : writes) {
        Write(0x4015, value);
        if (cur_event > APU_EVENT_MAX) ADD_FAILURE() << "queue overflow";
    }
    APU_Mute = 0;
    Ombrix_pAPUVsync();
    return {std::vector<uint8_t>(&wave_buffers[0][0], &wave_buffers[0][0] + sizeof wave_buffers),
            ApuCtrl, ApuC1Atl, ApuC5Address, ApuC5DmaLength};
}

}  // namespace

TEST_F(Apu, LongMuteNeverOverflowsTheQueueNorLosesControlWrites) {
    std::vector<uint8_t> writes(40000, 0x1F);
    writes[17000] = 0x00;  // past the queue's size: stops the pulse and the sample
    SoundSnapshot muted = AfterMutedControlWrites(writes);
    EXPECT_EQ(ApuC1Atl, 0);
    EXPECT_TRUE(Silent(std::vector<uint8_t>(wave_buffers[0], wave_buffers[0] + 735)));
    EXPECT_EQ(ApuCtrl, 0x1F);
    EXPECT_LE(ApuC5Address, 0xC000 + 9);  // restarted by the writes after the 0x00

    SetUp();
    EXPECT_EQ(muted, AfterMutedControlWrites({0x1F, 0x00, 0x1F}));
    SetUp();
    SoundSnapshot kept = AfterMutedControlWrites(std::vector<uint8_t>(40000, 0x1F));
    EXPECT_EQ(kept.atl1, 125);
    EXPECT_GT(kept.address, 0xC000 + 9);  // the sample went on, never restarted
}

TEST_F(Apu, ResetClearsQueueControlAndBuffers) {
    PulseTone(0x3F, 256);
    Write(0x4008, 0x7F);
    Write(0x400B, 0x08);
    Write(0x400E, 0x80);
    Write(0x4011, 0x7F);
    Write(0x4015, 0x1F);
    Frame(1);
    Write(0x4000, 0x00);
    Ombrix_pAPUInit();

    EXPECT_EQ(cur_event, 0);
    EXPECT_EQ(ApuCtrl, 0);
    EXPECT_EQ(ApuCtrlNew, 0);
    for (const auto &buffer : wave_buffers)
        EXPECT_TRUE(Silent(std::vector<uint8_t>(std::begin(buffer), std::end(buffer))));
    EXPECT_EQ(ApuQuality, 2);
    EXPECT_EQ(ApuSamplesPerSync, 735u);
    EXPECT_EQ(ApuCyclesPerSample, 41u);
    EXPECT_EQ(ApuSampleRate, 44100u);
    EXPECT_EQ(ApuCycleRate, 2659741u);
    EXPECT_EQ(ApuPulseMagic, 681417728u);
    EXPECT_EQ(ApuC1Wave, pulse_50);
    EXPECT_EQ(ApuC1Atl | ApuC2Atl | ApuC3Atl | ApuC4Atl, 0);
    EXPECT_EQ(ApuC3Llc, 0);
    EXPECT_EQ(ApuC3WriteLatency, 3);
    EXPECT_EQ(ApuC3CounterStarted, 0);
    EXPECT_EQ(ApuC4Sr, 0u);
    EXPECT_EQ(ApuC5DpcmValue, 0);
    EXPECT_EQ(ApuC5DmaLength, 0);
    EXPECT_EQ(ApuC5Freq, 428 * 65536);
    for (int channel = 1; channel <= 5; ++channel) EXPECT_TRUE(Silent(Frame(channel)));
}

TEST_F(Apu, TriangleHeldFromResetNeverStartsItsCounters) {
    Write(0x4008, 0xFF);
    Write(0x400A, 0x80);
    Write(0x400B, 0x00);
    Write(0x4015, 0x04);
    for (int frame = 0; frame < 20; ++frame) ASSERT_FALSE(Silent(Frame(3))) << frame;
    EXPECT_EQ(ApuC3CounterStarted, 0);
    EXPECT_EQ(ApuC3Llc, 127 * 64);
    Write(0x4015, 0x00);
    EXPECT_TRUE(Silent(Frame(3)));
}

TEST_F(Apu, TriangleCountersCountSamplesOnceStarted) {
    // Bit 7 clear: three samples of latency, then the length counter (127) runs per sample.
    Write(0x4008, 0x7F);
    Write(0x400A, 0x80);
    Write(0x400B, 0x08);
    Write(0x4015, 0x04);
    std::vector<uint8_t> s = Frame(3);
    EXPECT_EQ(ApuC3CounterStarted, 1);
    EXPECT_EQ(ApuC3Atl, 0);
    EXPECT_FALSE(Silent(std::vector<uint8_t>(s.begin() + 100, s.begin() + 129)));
    EXPECT_TRUE(Silent(std::vector<uint8_t>(s.begin() + 129, s.end())));

    // Bit 7 set now: the length counter is ignored, the linear counter (8128) decides.
    Write(0x4008, 0xFF);
    for (int frame = 0; frame < 11; ++frame) ASSERT_FALSE(Silent(Frame(3))) << frame;
    s = Frame(3);  // samples 8085-8819 since the write; the counter runs out at 8127
    EXPECT_FALSE(Silent(std::vector<uint8_t>(s.begin(), s.begin() + 42)));
    EXPECT_TRUE(Silent(std::vector<uint8_t>(s.begin() + 42, s.end())));
    EXPECT_EQ(ApuC3Llc, 0);
}

TEST_F(Apu, TriangleShapeAndShortPeriod) {
    Write(0x4008, 0xFF);
    Write(0x400A, 0x00);
    Write(0x400B, 0x01);  // period 256: one table entry every 6.3 samples
    Write(0x4015, 0x04);
    std::vector<uint8_t> s = Frame(3);
    EXPECT_EQ(ApuC3Skip, 681417728u / 256);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 0xFF);
    std::vector<int> steps = Steps(std::vector<uint8_t>(s.begin(), s.begin() + 200));
    EXPECT_EQ(steps, std::vector<int>(triangle_50, triangle_50 + 32));

    Write(0x400A, 0x07);
    Write(0x400B, 0x00);
    EXPECT_TRUE(Silent(Frame(3)));
}

TEST_F(Apu, NoiseLevelsShiftRegisterAndLength) {
    struct Case {
        uint8_t a;
        uint8_t c;
        uint8_t level;
    } cases[] = {{0x13, 0x00, 15}, {0x1F, 0x85, 15}, {0x03, 0x00, 3}, {0x0A, 0x83, 10}};
    for (const Case &k : cases) {
        SetUp();
        Write(0x400C, k.a);
        Write(0x400E, k.c);
        EXPECT_EQ(ApuC4Sr, 0u);  // recorded, not yet applied
        Write(0x400F, 0x08);
        Write(0x4015, 0x08);
        std::vector<uint8_t> s = Frame(4);
        long on = Count(s, k.level, s.size());
        EXPECT_GT(on, 50) << int(k.a);
        EXPECT_EQ(on + Count(s, 0, s.size()), 735) << int(k.a);
        EXPECT_EQ(ApuC4Atl, 253);  // 127 * 2 loaded, one frame stepped
    }
    SetUp();
    Write(0x400E, 0x80);
    Ombrix_pAPUVsync();
    EXPECT_EQ(ApuC4Sr, 0x1Fu);  // channel off: the register is loaded but not clocked
    Write(0x400E, 0x00);
    Ombrix_pAPUVsync();
    EXPECT_EQ(ApuC4Sr, 0x1FFu);
}

TEST_F(Apu, NoiseHeldLengthAndDisable) {
    Write(0x400C, 0x3F);  // bit 5: the length counter holds
    Write(0x400E, 0x00);
    Write(0x400F, 0x18);  // ApuAtl[3] = 1, doubled
    Write(0x4015, 0x08);
    for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(Silent(Frame(4)));
    EXPECT_EQ(ApuC4Atl, 2);
    Write(0x4015, 0x00);
    EXPECT_TRUE(Silent(Frame(4)));
    EXPECT_EQ(ApuC4Atl, 0);
}

namespace {

// A one-byte sample at $FFC0 at the fastest rate; level set through $4011.
void OneByteSample(uint8_t bits, uint8_t level_register, bool loop = false) {
    g_high_rom[0x1FC0] = bits;
    Write(0x4010, loop ? 0x4F : 0x0F);
    Write(0x4011, level_register);
    Write(0x4012, 0xFF);
    Write(0x4013, 0x00);
    Write(0x4015, 0x10);
}

}  // namespace

TEST_F(Apu, SampleBitsPlayFromBitZeroUp) {
    // Bit 7 of the last byte is never played.
    OneByteSample(0x0F, 0x14);  // level 10: four ones, then three zeros
    EXPECT_EQ(Steps(Frame(5)), (std::vector<int>{22, 24, 26, 28, 26, 24, 22}));
    EXPECT_EQ(ApuC5DmaLength, 0);
    EXPECT_EQ(ApuC5Address, 0xFFC1);

    SetUp();
    OneByteSample(0xF0, 0x15);  // odd register value adds 1 to every sample
    EXPECT_EQ(Steps(Frame(5)), (std::vector<int>{19, 17, 15, 13, 15, 17, 19}));
}

TEST_F(Apu, SampleLevelLimits) {
    OneByteSample(0x00, 0x02);  // level 1 receiving zeros stays at 1
    EXPECT_EQ(Steps(Frame(5)), std::vector<int>{2});
    EXPECT_EQ(ApuC5DpcmValue, 1);
    Write(0x4011, 0x00);
    EXPECT_EQ(Steps(Frame(5)), std::vector<int>{0});

    SetUp();
    OneByteSample(0xFF, 0x7E);  // 63 receiving ones stays at 63
    EXPECT_EQ(Steps(Frame(5)), std::vector<int>{126});
}

TEST_F(Apu, SampleStartsAtFFC0AndWrapsTo8000) {
    std::fill(g_high_rom.begin() + 0x1FC0, g_high_rom.end(), 0xFF);
    g_low_rom[0] = 0x00;
    Write(0x4010, 0x0F);
    Write(0x4012, 0xFF);
    Write(0x4013, 0x04);  // 65 bytes: $FFC0-$FFFF, then $8000
    Write(0x4015, 0x10);
    for (int frame = 0; frame < 12; ++frame) Frame(5);
    EXPECT_EQ(ApuC5DmaLength, 0);
    EXPECT_EQ(ApuC5Address, 0x8001);
    EXPECT_EQ(ApuC5DpcmValue, 63 - 7);  // 512 ones climb to 63; $8000's seven zeros step down
}

// A sample bit lasts ApuDpcmCycles[rate] processor cycles, so its length in output samples
// (44100 a second, 1789773 cycles a second) follows the rate table within a sample. Bytes of
// $55 step the level up and down on every bit, so every bit played shows as a change.
TEST_F(Apu, SampleLengthFollowsTheRateTable) {
    struct Case {
        int rate;  // -1: $4010 never written since reset (rate 0)
        uint8_t length_register;
        int bits_played;  // the last bit of the sample ends it and is not played
    } cases[] = {{-1, 0, 7}, {0, 0, 7}, {15, 0, 7}, {15, 1, 135}, {8, 1, 135}};
    for (const Case &c : cases) {
        SetUp();
        for (int i = 0; i < 64; ++i) g_high_rom[0x1FC0 + i] = 0x55;
        if (c.rate >= 0) Write(0x4010, static_cast<uint8_t>(c.rate));
        Write(0x4011, 0x40);
        Write(0x4012, 0xFF);
        Write(0x4013, c.length_register);
        Write(0x4015, 0x10);
        std::vector<uint8_t> s = Frame(5);
        std::vector<int> changes;
        for (size_t i = 1; i < s.size(); ++i)
            if (s[i] != s[i - 1]) changes.push_back(static_cast<int>(i));
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", length " +
                     std::to_string(c.length_register));
        ASSERT_EQ(static_cast<int>(changes.size()) + 1,
                  c.bits_played);  // the first bit is sample 0's level
        EXPECT_EQ(ApuC5DmaLength, 0);
        double per_bit = ApuDpcmCycles[c.rate < 0 ? 0 : c.rate] * 44100.0 / 1789773.0;
        double expected = (c.bits_played - 1) * per_bit;
        EXPECT_NEAR(changes.back(), expected, 1.0);
    }
}

TEST_F(Apu, SampleRestartsOnlyWhenStopped) {
    Write(0x4010, 0x00);  // about 70 bits a frame
    Write(0x4012, 0xFF);
    Write(0x4013, 0x01);  // 17 bytes: ends in the second frame
    Write(0x4015, 0x10);
    Frame(5);
    uint16_t after_one = ApuC5Address;
    EXPECT_EQ(after_one, 0xFFC9);
    Write(0x4015, 0x10);  // still playing: goes on
    Frame(5);
    EXPECT_GT(ApuC5Address, after_one);
    Frame(5);
    EXPECT_EQ(ApuC5DmaLength, 0);
    EXPECT_EQ(ApuC5Address, 0xFFD1);
    Write(0x4015, 0x10);  // ended: starts again
    Frame(5);
    EXPECT_GE(ApuC5Address, after_one - 1);
    EXPECT_LE(ApuC5Address, after_one + 1);
}

TEST_F(Apu, LoopingSamplePlaysOn) {
    OneByteSample(0x0F, 0x14, true);
    for (int frame = 0; frame < 5; ++frame) EXPECT_GE(Steps(Frame(5)).size(), 7u) << frame;
    EXPECT_GT(ApuC5DmaLength, 0);
    EXPECT_TRUE(ApuC5Address == 0xFFC0 || ApuC5Address == 0xFFC1);
}

TEST_F(Apu, DisabledSampleChannelHoldsItsLevel) {
    g_high_rom[0x1FC0] = 0x55;
    g_high_rom[0x1FC1] = 0x0F;
    Write(0x4010, 0x4F);
    Write(0x4011, 0x40);
    Write(0x4012, 0xFF);
    Write(0x4013, 0x00);
    Write(0x4015, 0x10);
    EXPECT_GT(Steps(Frame(5)).size(), 3u);
    Write(0x4015, 0x00);
    std::vector<uint8_t> held = Frame(5);
    EXPECT_EQ(Steps(held).size(), 1u);  // one level, not last frame's samples again
    EXPECT_EQ(held[0], (0x40 & 1) + ApuC5DpcmValue * 2);
    EXPECT_EQ(Steps(Frame(5)), Steps(held));
    Write(0x4011, 0x00);
    EXPECT_TRUE(Silent(Frame(5)));
}

TEST_F(Apu, HeadlessMixIsSumOverFive) {
    Headless.capture_audio = true;
    PulseTone(0x3F, 256);
    Write(0x4008, 0xFF);
    Write(0x400A, 0x00);
    Write(0x400B, 0x01);
    Write(0x4011, 0x7F);
    Write(0x4015, 0x05);
    Ombrix_pAPUVsync();
    ASSERT_EQ(Headless.audio.size(), 735u);
    for (int i = 0; i < 735; ++i) {
        unsigned sum = 0;
        for (const auto &buffer : wave_buffers) sum += buffer[i];
        ASSERT_EQ(Headless.audio[i], sum / 5) << i;
    }
    Headless.audio.clear();
    Ombrix_pAPUInit();
    Ombrix_pAPUVsync();
    EXPECT_EQ(Headless.audio, std::vector<uint8_t>(735, 0));  // silence is 0, not 0x80
}

namespace {

std::vector<uint8_t> CaptureImage(const std::string &path, uint32_t frames) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.capture_audio = true;
    if (Ombrix_Load(path.c_str()) < 0) return {};
    Ombrix_Main();
    std::vector<uint8_t> samples = Headless.audio;
    Headless_Reset();
    return samples;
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

uint32_t Le(const std::vector<uint8_t> &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

// Runs ombrix-headless with --audio (and an input script) and returns the WAV's samples.
std::vector<uint8_t> HeadlessWav(const std::string &image, uint32_t frames,
                                 const std::string &input = "") {
    static int counter = 0;
    std::string wav = TempPath("sound" + std::to_string(counter) + ".wav");
    std::string command = BuildPath("ombrix-headless") + " '" + image + "' --frames " +
                          std::to_string(frames) + " --audio " + wav;
    if (!input.empty()) {
        std::string script = TempPath("input" + std::to_string(counter) + ".txt");
        WriteFile(script, std::vector<uint8_t>(input.begin(), input.end()));
        command += " --input " + script;
    }
    ++counter;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<uint8_t> bytes = ReadFileBytes(wav);
    if (bytes.size() < 44) {
        ADD_FAILURE() << "no WAV from " << command;
        return {};
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(bytes, 20, 2), 1u);      // PCM
    EXPECT_EQ(Le(bytes, 22, 2), 1u);      // mono
    EXPECT_EQ(Le(bytes, 24, 4), 44100u);  // samples per second
    EXPECT_EQ(Le(bytes, 34, 2), 8u);      // unsigned 8-bit
    EXPECT_EQ(Le(bytes, 40, 4), bytes.size() - 44);
    EXPECT_EQ(bytes.size() - 44, frames * 735u);
    return std::vector<uint8_t>(bytes.begin() + 44, bytes.end());
}

size_t Levels(const std::vector<uint8_t> &s) {
    std::vector<bool> seen(256);
    for (uint8_t v : s) seen[v] = true;
    return static_cast<size_t>(std::count(seen.begin(), seen.end(), true));
}

}  // namespace

TEST(ApuImages, ToneFixturePlaysThePhaseStepFrequency) {
    std::vector<uint8_t> s = CaptureImage(FixturePath("tone.nes"), 120);
    ASSERT_EQ(s.size(), 120u * 735);
    // Period 253: a step of 2 * 681417728 / 253 per sample through a 2^29 phase.
    double expected = 44100.0 * (2u * 681417728u / 253u) / 536870912.0;  // 442.48 Hz
    EXPECT_NEAR(MainFrequency(s), expected, expected * 0.002);
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 255 / 5);
    EXPECT_EQ(Levels(s), 2u);
}

TEST(ApuImages, HeadlessWavOfToneAndDemo) {
    // The WAV goes through the output stage: the tone's two levels become its filtered edges.
    std::vector<uint8_t> tone = HeadlessWav(FixturePath("tone.nes"), 60);
    EXPECT_GT(Levels(tone), 2u);
    EXPECT_NEAR(MainFrequency(tone), 442.48, 442.48 * 0.005);
    std::vector<uint8_t> demo = HeadlessWav(BuildPath("demo.nes"), 600);
    EXPECT_GT(Levels(demo), 4u);
}

TEST(ApuImages, SoundTestImagesAreNotSilent) {
    OMBRIX_NEED_ROMS("sound/apu_mixer_square.nes", "sound/volumes.nes", "sound/sndtest.nes");
    // The square-wave mixer test plays by itself; the volume test after A.
    EXPECT_GT(Levels(HeadlessWav(RomPath("sound/apu_mixer_square.nes"), 300)), 4u);
    EXPECT_GT(Levels(HeadlessWav(RomPath("sound/volumes.nes"), 400, "30 A\n35\n")), 4u);
    // The register editor: set channel 0 to 0x3F, 0x00, 0x80, 0x01 bit by bit, then Start.
    const char *keys[] = {"A",     "Left",  "A",     "Left",  "A",     "Left",  "A",
                          "Left",  "A",     "Left",  "A",     "Down",  "Down",  "Left",
                          "Left",  "A",     "Down",  "Right", "Right", "Right", "Right",
                          "Right", "Right", "Right", "A",     "Start"};
    std::string script;
    int frame = 30;
    for (const char *key : keys) {
        script += std::to_string(frame) + " " + key + "\n" + std::to_string(frame + 5) + "\n";
        frame += 10;
    }
    std::vector<uint8_t> s = HeadlessWav(RomPath("sound/sndtest.nes"), 400, script);
    std::vector<uint8_t> played(s.begin() + 300 * 735, s.end());
    double expected = 44100.0 * (2u * 681417728u / 384u) / 536870912.0;  // period 0x180
    EXPECT_NEAR(MainFrequency(played), expected, expected * 0.005);
}

// A $4017 write that switches the frame interrupt off also clears its flag: a program polling
// $4015 must not see an interrupt that will never come.
TEST(FrameInterrupt, SwitchingOffClearsTheFlag) {
    ASSERT_TRUE(RunImage(FixturePath("frame_irq_ack.nes"), 10));
    EXPECT_EQ(SRAM[0], 0) << "1: the flag never rose, 2: it stayed set after $4017 = $40";
    EXPECT_STREQ(reinterpret_cast<const char *>(SRAM + 4), "passed");
}
