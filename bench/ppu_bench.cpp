// Renderer speed: a drawn frame of 240 lines, and a full rebuild of the pattern cache.
#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include "core/state.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"

using namespace ombrix;

namespace {

// A busy picture: random tiles, attributes and patterns, every sprite on screen.
void SetUpPicture(uint8_t r0) {
    Headless_InitPalette();
    NesHeader = {};
    ROM_Mirroring = 1;
    Ombrix_SetupPPU();
    Mapper_InstallDefaults();
    // The fixed seed gives every run the same picture, so timings can be compared.
    std::mt19937 rng(7);
    for (int i = 0; i < 0x3000; ++i) PPURAM[i] = static_cast<uint8_t>(rng());
    for (int i = 0; i < 256; ++i) SPRRAM[i] = static_cast<uint8_t>(rng());
    for (int i = 0; i < 64; ++i) SPRRAM[i * 4] = static_cast<uint8_t>(rng() % 232);
    for (int i = 0; i < 32; ++i) PalTable[i] = static_cast<uint16_t>(i);
    for (int i = 0; i < 32; i += 4) PalTable[i] = 0x800F;
    PPU_WriteRegister(0x2000, r0);
    PPU_R1 = 0x1E;
    // Set directly because LatchScroll never runs here. Both offsets fall inside a tile: 3 * 8 + 5
    // = 29 pixels across, 7 * 8 + 2 = 58 down.
    PPU_Scr_H_Byte = 3;
    PPU_Scr_H_Bit = 5;
    PPU_Scr_V_Byte = 7;
    PPU_Scr_V_Bit = 2;
    ChrBufUpdate = 0xFF;
    Ombrix_SetupChr();
}

void BM_DrawFrame(benchmark::State &state) {
    SetUpPicture(static_cast<uint8_t>(state.range(0)));
    for (auto _ : state) {
        for (int y = 0; y < 240; ++y) {
            PPU_Scanline = static_cast<uint16_t>(y);
            Ombrix_DrawLine();
        }
        // Called once per frame, as StartFrame does, so its cost is included.
        Ombrix_GetSprHitY();
        benchmark::DoNotOptimize(WorkFrame[12345]);
    }
    state.SetItemsProcessed(state.iterations() * 240);  // lines
}
// Bit 5 of the argument selects sprite height: 0x08 gives 8x8 sprites, 0x28 gives 8x16.
BENCHMARK(BM_DrawFrame)->Arg(0x08)->Arg(0x28)->Unit(benchmark::kMicrosecond);

void BM_DrawFrameBackgroundOnly(benchmark::State &state) {
    SetUpPicture(0x08);
    // Replaces the 0x1E from SetUpPicture; with bit 4 clear, sprites are off.
    PPU_R1 = 0x0A;
    for (auto _ : state) {
        for (int y = 0; y < 240; ++y) {
            PPU_Scanline = static_cast<uint16_t>(y);
            Ombrix_DrawLine();
        }
        benchmark::DoNotOptimize(WorkFrame[12345]);
    }
    state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_DrawFrameBackgroundOnly)->Unit(benchmark::kMicrosecond);

void BM_SetupChrAllPages(benchmark::State &state) {
    SetUpPicture(0x08);
    for (auto _ : state) {
        // Marked again on each pass, so every call is asked for all pages.
        ChrBufUpdate = 0xFF;
        Ombrix_SetupChr();
        benchmark::DoNotOptimize(ChrBuf[777]);
    }
}
BENCHMARK(BM_SetupChrAllPages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
