// Sound speed: one synthesised frame with every channel busy, and the cost of recording a write.
#include <benchmark/benchmark.h>
#include <array>
#include <cstdint>
#include "core/state.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0988;

// Program memory for the sample channel to fetch from.
std::array<uint8_t, 0x2000> g_rom;

void Write(uint16_t addr, uint8_t value) {
    if (addr == 0x4015)
        ApuWriteControl(addr, value);
    else
        pAPUSoundRegs[addr & 0x1F](addr, value);
}

// All five channels sounding: two pulses, the triangle, long-mode noise, a looping sample.
void StartEveryChannel() {
    Headless_Reset();  // no capture: the output hook returns at once
    for (size_t i = 0; i < g_rom.size(); ++i) g_rom[i] = static_cast<uint8_t>(i * 37);
    ROMBANK0 = ROMBANK1 = ROMBANK2 = ROMBANK3 = g_rom.data();
    g_wPassedClocks = 0;
    Ombrix_pAPUInit();
    const uint8_t regs[][2] = {{0x00, 0xBF}, {0x02, 0xFD}, {0x03, 0x00}, {0x04, 0x7F},
                               {0x06, 0x7E}, {0x07, 0x01}, {0x08, 0xFF}, {0x0A, 0x40},
                               {0x0B, 0x01}, {0x0C, 0x3F}, {0x0E, 0x04}, {0x0F, 0x08},
                               {0x10, 0x4F}, {0x11, 0x40}, {0x12, 0x10}, {0x13, 0xFF}};
    for (const auto &r : regs) Write(static_cast<uint16_t>(0x4000 + r[0]), r[1]);
    Write(0x4015, 0x1F);
}

// A game's typical frame: a few dozen register writes, then the sound frame; its share of
// the 16.64 ms a console frame lasts is reported too.
void BM_SoundFrame(benchmark::State &state) {
    StartEveryChannel();
    uint8_t note = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            Write(0x4000, 0xBF);
            Write(0x4002, static_cast<uint8_t>(0x80 + note));
            Write(0x4004, 0x7F);
            Write(0x4006, static_cast<uint8_t>(0x40 + note));
        }
        ++note;
        Ombrix_pAPUVsync();
        benchmark::DoNotOptimize(wave_buffers);
    }
    state.SetItemsProcessed(state.iterations() * ApuSamplesPerSync);
    state.counters["share_of_frame_time"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SoundFrame);

// Recording one write, as the processor does inside its loop.
void BM_RecordWrite(benchmark::State &state) {
    StartEveryChannel();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) pAPUSoundRegs[0](0x4000, static_cast<uint8_t>(i));
        cur_event = 0;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RecordWrite);

}  // namespace

BENCHMARK_MAIN();
