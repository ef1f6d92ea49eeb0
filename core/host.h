// Host hooks: the only way the core reaches the program that hosts it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ombrix {

// Asked before the first line and whenever the loop stops at vertical blank; -1 ends the run.
int Ombrix_Menu();
// Called after every scanline.
void Ombrix_Wait();
void Ombrix_SoundInit();
void Ombrix_MessageBox(const char *format, ...);
void Ombrix_DebugPrint(const char *text);
void *Ombrix_MemoryCopy(void *dst, const void *src, size_t count);
void *Ombrix_MemorySet(void *dst, int value, size_t count);

// Frame presentation and input.
void Ombrix_LoadFrame();
void Ombrix_PadState(uint32_t *pad1, uint32_t *pad2, uint32_t *system);
// Called when the game reads a controller port ($4016 or $4017), for hosts that count the
// frames in which it reads none.
void Ombrix_PadRead();

// Audio output.
int Ombrix_SoundOpen(int samples_per_sync, int sample_rate);
void Ombrix_SoundOutput(int count, const uint8_t *wave1, const uint8_t *wave2, const uint8_t *wave3,
                        const uint8_t *wave4, const uint8_t *wave5);
void Ombrix_SoundClose();

}  // namespace ombrix
