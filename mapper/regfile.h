// Steps shared by the boards with a file of bank registers: page reduction, power-on layouts.
#pragma once
#include <cstdint>
#include "mapper/mapper.h"
#include "ppu/ppu.h"

namespace ombrix {

// A register selects a page or unit beyond the image as often as not; reducing it modulo the
// count keeps it inside. An image with none of that memory reduces everything to 0, so no
// write can divide by zero.
inline uint32_t Mapper_Reduce(uint32_t n, uint32_t count) { return count ? n % count : 0; }

// The reduced page held in one byte, as the boards keep their page numbers.
inline uint8_t Mapper_Reduce8(uint32_t n, uint32_t count) {
    return static_cast<uint8_t>(Mapper_Reduce(n, count));
}

// The first 16 KB at $8000 and the last 16 KB at $C000.
inline void Mapper_SetFirstLast16K() {
    ROMBANK0 = PrgPage8K(0);
    ROMBANK1 = PrgPage8K(1);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
}

// The first 8 KB of pattern ROM; an image with pattern RAM keeps the pages the reset gave it.
inline void Mapper_SetFirstChr8K() {
    if (C8() == 0) return;
    for (int i = 0; i < 8; ++i) ChrBank1K(i, i);
    Ombrix_SetupChr();
}

}  // namespace ombrix
