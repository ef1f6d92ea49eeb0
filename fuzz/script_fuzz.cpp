// Fuzz target: any bytes as a controller script for the headless host.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "headless/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::vector<ombrix::Headless_InputStep> steps;
    std::string error;
    ombrix::Headless_ParseInput(std::string(reinterpret_cast<const char *>(data), size), steps,
                                error);
    return 0;
}
