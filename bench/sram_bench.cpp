// Battery save speed: one whole save (encode, private temporary, sync, rename), which the front
// end also makes while the game runs; compare its wall time with a frame's 16.6 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <string>
#include "core/safefile.h"
#include "core/sram.h"
#include "core/state.h"

using namespace ombrix;

namespace {

void BM_SaveSRAM(benchmark::State &state) {
    const std::string dir = Ombrix_MakeTempFolder("ombrix-sram-bench");
    if (dir.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    szSaveName = dir + "/game.srm";
    nSRAM_SaveFlag = 1;
    for (size_t i = 0; i < sizeof SRAM; ++i) SRAM[i] = static_cast<uint8_t>(i * 13 + (i >> 7));
    for (auto _ : state) benchmark::DoNotOptimize(SaveSRAM());
    unlink(szSaveName.c_str());
    rmdir(dir.c_str());
}

}  // namespace

BENCHMARK(BM_SaveSRAM)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();
