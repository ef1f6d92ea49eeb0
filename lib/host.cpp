// Host hooks of the library: frames and samples kept for the program, buttons set per Run.
#include "lib/host.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "core/host.h"
#include "core/palette.h"
#include "core/state.h"
#include "sound/apu.h"

namespace ombrix {

using lib::Host;

void Ombrix_Wait() {}
int Ombrix_Menu() { return 0; }
void Ombrix_SoundInit() {}

// Kept for the exception the library raises; a program has no console to print to.
void Ombrix_MessageBox(const char *format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Host.message = text;
    while (!Host.message.empty() && Host.message.back() == '\n') Host.message.pop_back();
}

void Ombrix_DebugPrint(const char *) {}

void *Ombrix_MemoryCopy(void *dst, const void *src, size_t count) {
    return std::memcpy(dst, src, count);
}

void *Ombrix_MemorySet(void *dst, int value, size_t count) {
    return std::memset(dst, value, count);
}

// A plain copy: most steps of an environment want a grey picture, not the colour numbers.
void Ombrix_LoadFrame() {
    Host.last ^= 1;
    std::memcpy(Host.raw[Host.last], WorkFrame, sizeof Host.raw[0]);
    Host.converted[Host.last] = false;
}

// Every vertical blank ends one frame of a Run: the system bit hands control back to it.
void Ombrix_PadState(uint32_t *pad1, uint32_t *pad2, uint32_t *system) {
    *pad1 = Host.pad1;
    *pad2 = Host.pad2;
    *system = 1;
}

void Ombrix_PadRead() { Host.pad_reads++; }

int Ombrix_SoundOpen(int, int) { return 1; }

void Ombrix_SoundOutput(int count, const uint8_t *wave1, const uint8_t *wave2, const uint8_t *wave3,
                        const uint8_t *wave4, const uint8_t *wave5) {
    if (!Host.sound) return;
    for (int i = 0; i < count; ++i)
        Host.samples.push_back(ApuMix(wave1, wave2, wave3, wave4, wave5, i));
}

void Ombrix_SoundClose() {}

}  // namespace ombrix

namespace ombrix::lib {

LibHost Host;

uint8_t ColourOfPixel[256];

static bool MakeColourTable() {
    for (unsigned v = 0; v < 256; ++v) {
        unsigned colour = v - PALETTE_FIRST;
        ColourOfPixel[v] = static_cast<uint8_t>(colour < 64 ? colour : FRAME_BLANK);
    }
    return true;
}
static const bool kColourTableMade = MakeColourTable();

const uint8_t *LibHost_Colours(int i) {
    if (!Host.converted[i]) {
        for (size_t p = 0; p < FRAME_PIXELS; ++p)
            Host.frames[i][p] = ColourOfPixel[Host.raw[i][p] & 0xFF];
        Host.converted[i] = true;
    }
    return Host.frames[i];
}

void LibHost_Reset() {
    Host.pad1 = Host.pad2 = 0;
    Host.pad_reads = 0;
    Host.samples.clear();
    std::memset(Host.raw, 0, sizeof Host.raw);
    Host.converted[0] = Host.converted[1] = false;
    Host.last = 0;
    Host.frame_count = Host.lag_frames = 0;
    Host.message.clear();
}

}  // namespace ombrix::lib
