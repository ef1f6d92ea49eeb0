// Shared by the fuzz targets: in-memory files and short headless runs.
#include "fuzz/fuzz.h"
#include <sys/mman.h>
#include <unistd.h>
#include <cstdlib>
#include "core/cartridge.h"
#include "core/loop.h"

namespace ombrix::fuzz {

// Every call rewrites the same descriptor, so a path returned earlier reads as the newest bytes.
std::string MemoryFile(const uint8_t *data, size_t size) {
    static int fd = -1;
    if (fd < 0) fd = memfd_create("ombrix-fuzz", 0);
    if (fd < 0) std::abort();
    // Emptying the file first drops the tail of a longer previous input.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
}

bool RunFrames(const std::string &path, uint32_t frames,
               const std::vector<Headless_InputStep> &input) {
    // The reset comes first because it puts frames_wanted back to 60 and clears the input.
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.input = input;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Main();
    return true;
}

}  // namespace ombrix::fuzz
