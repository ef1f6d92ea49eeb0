// The rewind capture against the frame it is taken after, per frame and as a share of real
// time: the ring of snapshots every REWIND_INTERVAL frames (what the window uses), and for
// comparison a snapshot every frame stored as its difference from the previous one.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/rewind.h"
#include "core/savestate.h"
#include "core/state.h"
#include "headless/host.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMicros = 1e6 / 60.0988;  // one frame of real time

// The window's work: every frame drawn and its sound made in full.
bool Start(const std::string &path) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = UINT32_MAX;
    ApuCountOnly = 0;
    APU_Mute = 0;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Init();
    // Past the start-up, with Start held now and then so games leave their title screen.
    for (int frame = 0; frame < 600; ++frame) {
        Headless.held.buttons = (frame % 120) < 5 ? 0x08 : 0;
        for (int line = 0; line < SCAN_LINES; ++line) Ombrix_RunLine();
    }
    return true;
}

double Micros(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

// Zero runs and literal runs of the XOR of two equal-sized states: the size such a delta
// would take (a byte of length per run, plus the literals).
size_t DeltaSize(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() != b.size()) return b.size();
    size_t bytes = 0, i = 0;
    while (i < a.size()) {
        size_t run = 0;
        while (i < a.size() && a[i] == b[i] && run < 255) ++i, ++run;
        size_t literal = 0;
        while (i < a.size() && a[i] != b[i] && literal < 255) ++i, ++literal;
        bytes += 2 + literal;
    }
    return bytes;
}

void Report(benchmark::State &state, double frame_us, double capture_us, double frames) {
    state.counters["frame_us"] = frame_us / frames;
    state.counters["capture_us"] = capture_us / frames;
    state.counters["capture_per_frame_pct"] = 100.0 * capture_us / frame_us;
    state.counters["real_time_core_pct"] = 100.0 * capture_us / frames / kFrameMicros;
}

void BM_Ring(benchmark::State &state, std::string path) {
    if (!Start(path)) {
        state.SkipWithError(("can't load " + path).c_str());
        return;
    }
    Rewind_Configure(REWIND_DEFAULT_SECONDS);
    double frame_us = 0, capture_us = 0, frames = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (int line = 0; line < SCAN_LINES; ++line) Ombrix_RunLine();
        frame_us += Micros(t0);
        Clock::time_point t1 = Clock::now();
        Rewind_Record(static_cast<uint32_t>(frames), MovieFrame{});
        capture_us += Micros(t1);
        ++frames;
    }
    Report(state, frame_us, capture_us, frames);
    state.counters["history_MB"] = static_cast<double>(Rewind_MemoryBound()) / (1 << 20);
    Ombrix_Fin();
}

void BM_Delta(benchmark::State &state, std::string path) {
    if (!Start(path)) {
        state.SkipWithError(("can't load " + path).c_str());
        return;
    }
    // The same in-memory snapshot as the ring's.
    std::vector<uint8_t> previous(Snapshot_MemorySize()), current;
    Snapshot_SaveMemory(previous.data(), previous.size());
    double frame_us = 0, capture_us = 0, frames = 0, delta_bytes = 0;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (int line = 0; line < SCAN_LINES; ++line) Ombrix_RunLine();
        frame_us += Micros(t0);
        Clock::time_point t1 = Clock::now();
        current.resize(Snapshot_MemorySize());
        Snapshot_SaveMemory(current.data(), current.size());
        delta_bytes += static_cast<double>(DeltaSize(previous, current));
        previous.swap(current);
        capture_us += Micros(t1);
        ++frames;
    }
    Report(state, frame_us, capture_us, frames);
    double per_frame = delta_bytes / frames;
    state.counters["history_MB"] =
        per_frame * REWIND_DEFAULT_SECONDS * REWIND_FRAMES_PER_SECOND / (1 << 20);
    Ombrix_Fin();
}

std::string Name(const std::string &path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.find_last_of('.'));
}

}  // namespace

// rewind_bench [IMAGE...] [benchmark flags]: without images, the demo and a board-4 game.
int main(int argc, char **argv) {
    std::vector<std::string> images;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] != '-')
            images.push_back(argv[i]);
        else
            rest.push_back(argv[i]);
    }
    if (images.empty())
        images = {std::string(OMBRIX_BUILD_DIR) + "/demo.nes",
                  std::string(OMBRIX_ROMS_DIR) + "/demos/mapper4_blade_buster.nes"};
    for (const std::string &image : images) {
        benchmark::RegisterBenchmark(("BM_Ring/" + Name(image)).c_str(), BM_Ring, image)
            ->Iterations(3600);
        benchmark::RegisterBenchmark(("BM_Delta/" + Name(image)).c_str(), BM_Delta, image)
            ->Iterations(3600);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
