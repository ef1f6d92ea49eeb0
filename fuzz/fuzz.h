// Shared by the fuzz targets: an input handed to the loader as a file, and a short run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "headless/host.h"

namespace ombrix::fuzz {

// A path that reads as the given bytes (an in-memory file, rewritten on each call).
std::string MemoryFile(const uint8_t *data, size_t size);

// Loads the image at path and runs it for `frames` frames with the given controller-1 steps;
// false when the image does not load.
bool RunFrames(const std::string &path, uint32_t frames,
               const std::vector<Headless_InputStep> &input);

}  // namespace ombrix::fuzz
