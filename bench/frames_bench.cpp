// Whole-frame speed on real images, and the same frames with the 6502 alone (picture and
// sound off), in frames per second; bench/run.sh prints them side by side.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "headless/host.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

constexpr int kFramesPerIteration = 60;  // one emulated second
constexpr int kLinesPerFrame = 263;

// Loads the image and runs it a little, so the measured frames are past its start-up.
// cpu_only: nothing is drawn (every frame is skipped) and the sound unit is muted.
bool Start(const std::string &path, bool cpu_only) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.capture_frame = false;
    Headless.frames_wanted = UINT32_MAX;
    ApuCountOnly = 1;
    APU_Mute = 0;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Init();
    if (cpu_only) {
        FrameSkip = UINT16_MAX;
        APU_Mute = 1;
    }
    for (int line = 0; line < 30 * kLinesPerFrame; ++line) Ombrix_RunLine();
    return true;
}

void BM_Frames(benchmark::State &state, std::string path, bool cpu_only) {
    if (!Start(path, cpu_only)) {
        state.SkipWithError(("can't load " + path).c_str());
        return;
    }
    for (auto _ : state)
        for (int line = 0; line < kFramesPerIteration * kLinesPerFrame; ++line) Ombrix_RunLine();
    state.counters["fps"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFramesPerIteration, benchmark::Counter::kIsRate);
    Ombrix_Fin();
}

std::string Name(const std::string &path) {
    std::string base = path.substr(path.find_last_of('/') + 1);
    return base.substr(0, base.find_last_of('.'));
}

}  // namespace

// frames_bench [--iterations=N] [IMAGE...] [benchmark flags]: without images, the demo, two
// sprite-heavy images and a board-4 game. A fixed iteration count (each one emulated second)
// makes runs comparable under callgrind.
int main(int argc, char **argv) {
    std::vector<std::string> images;
    long iterations = 0;
    std::vector<char *> rest = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--iterations=", 13) == 0)
            iterations = std::atol(argv[i] + 13);
        else if (argv[i][0] != '-')
            images.push_back(argv[i]);
        else
            rest.push_back(argv[i]);
    }
    if (images.empty()) {
        const std::string roms = OMBRIX_ROMS_DIR;
        images = {std::string(OMBRIX_BUILD_DIR) + "/demo.nes",
                  roms + "/demos/mapper0_spritecans.nes", roms + "/demos/mapper0_sprite.nes",
                  roms + "/demos/mapper4_blade_buster.nes"};
    }
    for (const std::string &image : images) {
        for (bool cpu_only : {false, true}) {
            auto *b = benchmark::RegisterBenchmark(
                ("BM_Frames/" + Name(image) + (cpu_only ? "/cpu_only" : "/whole")).c_str(),
                BM_Frames, image, cpu_only);
            b->Unit(benchmark::kMillisecond);
            if (iterations > 0) b->Iterations(iterations);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
