// Fuzz target: any bytes as the battery file of a battery-backed image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/safefile.h"
#include "core/sram.h"
#include "core/state.h"
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The battery file's name comes from the image's: "/proc/self/fd/N" gives
    // "/proc/self/fd/N.srm", which cannot exist, so the file is named after a path in a private
    // folder instead.
    static std::string folder;
    if (folder.empty()) {
        folder = ombrix::Ombrix_MakeTempFolder("ombrix-battery-fuzz");
        if (folder.empty()) std::abort();
    }
    std::string save = folder + "/game.srm";
    FILE *file = std::fopen(save.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    ombrix::ROM_SRAM = 2;
    ombrix::szRomName = folder + "/game.nes";
    std::memset(ombrix::SRAM, 0, sizeof ombrix::SRAM);
    ombrix::LoadSRAM();
    ombrix::nSRAM_SaveFlag = 0;  // nothing is written back: saves are tested elsewhere
    return 0;
}
