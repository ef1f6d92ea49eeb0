// Snapshot speed: a state saved into and restored from the caller's memory (what programs and
// rewinding use), and the same as file bytes with their CRC-32, in microseconds.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "headless/host.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

// The image loaded and run past its start-up, with the sound made in full as a state needs.
bool Start(const std::string &path) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.capture_frame = false;
    Headless.frames_wanted = UINT32_MAX;
    ApuCountOnly = 0;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Init();
    for (int line = 0; line < 100 * SCAN_LINES; ++line) Ombrix_RunLine();
    return true;
}

void BM_SaveMemory(benchmark::State &state, const std::string &path) {
    if (!Start(path)) return state.SkipWithError(("can't load " + path).c_str());
    std::vector<uint8_t> buffer(Snapshot_MemorySize());
    for (auto _ : state)
        benchmark::DoNotOptimize(Snapshot_SaveMemory(buffer.data(), buffer.size()));
    state.counters["bytes"] = static_cast<double>(buffer.size());
}

void BM_LoadMemory(benchmark::State &state, const std::string &path) {
    if (!Start(path)) return state.SkipWithError(("can't load " + path).c_str());
    std::vector<uint8_t> buffer(Snapshot_MemorySize());
    Snapshot_SaveMemory(buffer.data(), buffer.size());
    for (auto _ : state)
        if (!Snapshot_LoadMemory(buffer.data(), buffer.size()))
            return state.SkipWithError(Ombrix_StateMessage());
}

// A rewind's step: back to a snapshot of a moment ago after a frame ran on from it.
void BM_LoadAfterAFrame(benchmark::State &state, const std::string &path) {
    if (!Start(path)) return state.SkipWithError(("can't load " + path).c_str());
    std::vector<uint8_t> buffer(Snapshot_MemorySize());
    Snapshot_SaveMemory(buffer.data(), buffer.size());
    for (auto _ : state) {
        state.PauseTiming();
        for (int line = 0; line < SCAN_LINES; ++line) Ombrix_RunLine();
        state.ResumeTiming();
        if (!Snapshot_LoadMemory(buffer.data(), buffer.size()))
            return state.SkipWithError(Ombrix_StateMessage());
    }
}

void BM_SaveFile(benchmark::State &state, const std::string &path) {
    if (!Start(path)) return state.SkipWithError(("can't load " + path).c_str());
    std::vector<uint8_t> bytes;
    for (auto _ : state) benchmark::DoNotOptimize(Snapshot_Save(bytes));
}

void BM_LoadFile(benchmark::State &state, const std::string &path) {
    if (!Start(path)) return state.SkipWithError(("can't load " + path).c_str());
    std::vector<uint8_t> bytes;
    Snapshot_Save(bytes);
    for (auto _ : state)
        if (!Snapshot_Load(bytes)) return state.SkipWithError(Ombrix_StateMessage());
}

void Register(const std::string &name, const std::string &path) {
    auto add = [&](const char *what, void (*fn)(benchmark::State &, const std::string &)) {
        benchmark::RegisterBenchmark((std::string(what) + "/" + name).c_str(), fn, path)
            ->Unit(benchmark::kMicrosecond);
    };
    add("SaveMemory", BM_SaveMemory);
    add("LoadMemory", BM_LoadMemory);
    add("LoadAfterAFrame", BM_LoadAfterAFrame);
    add("SaveFile", BM_SaveFile);
    add("LoadFile", BM_LoadFile);
}

}  // namespace

// snapshot_bench [benchmark flags]: the demo and the board-4 and board-5 fixtures.
int main(int argc, char **argv) {
    Register("demo", std::string(OMBRIX_BUILD_DIR) + "/demo.nes");
    Register("resume_4", std::string(OMBRIX_FIXTURE_DIR) + "/resume_4.nes");
    Register("resume_5", std::string(OMBRIX_FIXTURE_DIR) + "/resume_5.nes");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
