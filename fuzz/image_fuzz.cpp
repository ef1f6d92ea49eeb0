// Fuzz target: any bytes as a cartridge image, loaded and, when it loads, run for two frames.
#include <cstddef>
#include <cstdint>
#include "fuzz/fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ombrix::fuzz::RunFrames(ombrix::fuzz::MemoryFile(data, size), 2, {});
    return 0;
}
