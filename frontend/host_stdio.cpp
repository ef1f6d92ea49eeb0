// Host hooks that need only the C library: messages and memory helpers.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "core/host.h"

namespace ombrix {

// The core's only message is the unsupported-board notice; players must see it.
void Ombrix_MessageBox(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void Ombrix_DebugPrint(const char *text) { std::fprintf(stderr, "%s\n", text); }

void *Ombrix_MemoryCopy(void *dst, const void *src, size_t count) {
    return std::memcpy(dst, src, count);
}

void *Ombrix_MemorySet(void *dst, int value, size_t count) {
    return std::memset(dst, value, count);
}

void Ombrix_SoundInit() {}

}  // namespace ombrix
