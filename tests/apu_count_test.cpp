// Sound frames without samples: registers, length counters and $4015 end as when sampling.
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <random>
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

// Everything of the channels that the program can read back through $4015, or that decides
// what it reads in later frames.
std::vector<int64_t> ChannelState() {
    return {ApuC1a,
            ApuC1b,
            ApuC1c,
            ApuC1d,
            ApuC1Freq,
            ApuC1Atl,
            ApuC2a,
            ApuC2b,
            ApuC2c,
            ApuC2d,
            ApuC2Freq,
            ApuC2Atl,
            ApuC3a,
            ApuC3b,
            ApuC3c,
            ApuC3d,
            ApuC3Atl,
            ApuC3Llc,
            ApuC3WriteLatency,
            ApuC3CounterStarted,
            ApuC4a,
            ApuC4b,
            ApuC4c,
            ApuC4d,
            ApuC4Atl,
            ApuC5Reg[0],
            ApuC5Reg[1],
            ApuC5Reg[2],
            ApuC5Reg[3],
            ApuCtrl,
            ApuCtrlNew};
}

std::array<uint8_t, 0x2000> g_rom;

// One frame's writes: sound registers and $4015 at random times of the frame, periods often
// short or over the sweep limit so channels fall silent part-way and miss later writes, some
// a sample or two apart (the triangle's start-up wait is three samples), and now and then a
// sound reset before the frame, so that wait comes round again.
struct Write {
    int32_t time;
    uint16_t addr;
    uint8_t value;
};

constexpr uint16_t kResetSound = 0;  // a Write with this address resets the sound unit

std::vector<std::vector<Write>> RandomFrames(unsigned seed, int frames) {
    std::mt19937 rng(seed);
    std::vector<std::vector<Write>> out(frames);
    for (auto &frame : out) {
        if (rng() % 5 == 0) frame.push_back({0, kResetSound, 0});
        int n = static_cast<int>(rng() % 24);
        int32_t cluster = static_cast<int32_t>(rng() % (41 * 735));
        for (int i = 0; i < n; ++i) {
            Write w;
            // Mostly within the frame's samples, some before the first and past the last, a
            // third close together.
            if (rng() % 3 == 0)
                w.time = cluster + static_cast<int32_t>(rng() % (41 * 4));
            else
                w.time = static_cast<int32_t>(rng() % (41 * 760)) - 41 * 10;
            uint32_t pick = rng() % 21;
            w.addr = static_cast<uint16_t>(pick == 20 ? 0x4015 : 0x4000 + pick);
            w.value = static_cast<uint8_t>(rng());
            if ((w.addr & 3) == 2 && rng() % 3 == 0) w.value &= 0x07;  // short periods
            if (w.addr == 0x4008 && rng() % 2) w.value &= 0x7F;        // triangle counting
            frame.push_back(w);
        }
    }
    return out;
}

// Runs the frames from a fresh sound reset and returns the channel state after each.
std::vector<std::vector<int64_t>> Replay(const std::vector<std::vector<Write>> &frames,
                                         bool count_only) {
    Headless_Reset();
    EXPECT_EQ(LoadImage(MakeNumberedImage({})), 0);
    g_rom.fill(0x55);
    ROMBANK2 = ROMBANK3 = g_rom.data();
    APU_Mute = 0;
    g_wPassedClocks = 0;
    Ombrix_pAPUInit();
    ApuCountOnly = count_only;
    std::vector<std::vector<int64_t>> states;
    for (const auto &frame : frames) {
        for (const Write &w : frame) {
            if (w.addr == kResetSound) {
                Ombrix_pAPUInit();
                continue;
            }
            // The time stamp is entertime minus the burst's cycle count.
            entertime = static_cast<uint16_t>(w.time > 0 ? w.time : 0);
            g_wPassedClocks = static_cast<uint16_t>(w.time > 0 ? 0 : -w.time);
            K6502_Write(w.addr, w.value);
        }
        g_wPassedClocks = 0;
        Ombrix_pAPUVsync();
        states.push_back(ChannelState());
    }
    ApuCountOnly = 0;
    return states;
}

// Per-frame channel state and final memory of a whole program run in the headless host.
struct ProgramRun {
    std::vector<std::vector<int64_t>> states;
    std::vector<uint8_t> ram;
};

std::vector<std::vector<int64_t>> *g_states;

ProgramRun RunProgram(const std::string &path, uint32_t frames, bool count_only) {
    ProgramRun run;
    g_states = &run.states;
    ApuCountOnly = count_only;
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.input = {{100, 0x08}, {110, 0}, {300, 0x01}, {305, 0}, {400, 0x08}, {410, 0}};
    Headless.on_vblank = [] { g_states->push_back(ChannelState()); };
    EXPECT_EQ(Ombrix_Load(path.c_str()), 0) << path;
    Ombrix_Main();
    ApuCountOnly = 0;
    run.ram.assign(RAM, RAM + 0x800);
    run.ram.insert(run.ram.end(), SRAM, SRAM + sizeof SRAM);
    return run;
}

}  // namespace

TEST(ApuCountOnly, RandomWritesLeaveTheSameState) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        auto frames = RandomFrames(seed, 30);
        auto sampled = Replay(frames, false);
        auto counted = Replay(frames, true);
        ASSERT_EQ(sampled.size(), counted.size());
        for (size_t f = 0; f < sampled.size(); ++f)
            ASSERT_EQ(sampled[f], counted[f]) << "frame " << f;
    }
}

// The triangle's start-up wait ending just before, at or just after a write.
TEST(ApuCountOnly, TriangleStartUpAroundWrites) {
    for (int first = 0; first < 3; ++first) {
        for (int k = 1; k <= 6; ++k) {
            for (uint8_t hold : {0x00, 0x80}) {
                SCOPED_TRACE(testing::Message() << first << " " << k << " " << int(hold));
                std::vector<std::vector<Write>> frames = {
                    {{41 * first, 0x4008, 0x05},
                     {41 * first, 0x400A, 0x40},
                     {41 * first, 0x400B, 0x08},
                     {41 * first, 0x4015, 0x04},
                     {41 * (first + k), 0x4009, 0x00},
                     {41 * (first + k + 1), 0x4008, static_cast<uint8_t>(hold | 0x02)}},
                    {{41 * k, 0x4008, 0x03}},
                    {}};
                EXPECT_EQ(Replay(frames, false), Replay(frames, true));
            }
        }
    }
}

TEST(ApuCountOnly, ProgramsSeeTheSameSoundUnit) {
    OMBRIX_NEED_ROMS("sound/sndtest.nes", "sound/volumes.nes", "sound/apu_mixer_square.nes",
                     "demos/mapper4_blade_buster.nes", "mappers/mapper4_high_hopes.nes",
                     "demos/mapper0_nes15.nes");
    const std::string images[] = {BuildPath("demo.nes"),
                                  RomPath("sound/sndtest.nes"),
                                  RomPath("sound/volumes.nes"),
                                  RomPath("sound/apu_mixer_square.nes"),
                                  RomPath("demos/mapper4_blade_buster.nes"),
                                  RomPath("mappers/mapper4_high_hopes.nes"),
                                  RomPath("demos/mapper0_nes15.nes")};
    for (const std::string &image : images) {
        SCOPED_TRACE(image);
        ProgramRun sampled = RunProgram(image, 600, false);
        ProgramRun counted = RunProgram(image, 600, true);
        ASSERT_EQ(sampled.states.size(), 600u);
        ASSERT_EQ(sampled.states.size(), counted.states.size());
        for (size_t f = 0; f < sampled.states.size(); ++f)
            ASSERT_EQ(sampled.states[f], counted.states[f]) << "frame " << f;
        EXPECT_EQ(sampled.ram, counted.ram);
    }
}
