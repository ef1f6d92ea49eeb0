// Bank-switching steps shared by the boards: safe page reduction and the usual window groups.
#pragma once
#include <cstdint>
#include "mapper/mapper.h"
#include "ppu/ppu.h"

namespace ombrix {

// x mod n. A register selects a page beyond the image as often as not; an image without that
// memory (n = 0) gives page 0 instead of dividing by zero.
inline uint32_t Mapper_Mod(uint32_t x, uint32_t n) { return n ? x % n : 0; }

// The same reduction held in an 8-bit register, as most boards keep their page.
inline uint8_t Mapper_Mod8(uint32_t x, uint32_t n) { return static_cast<uint8_t>(Mapper_Mod(x, n)); }

// Pages p and p + 1 at $8000/$A000.
inline void Mapper_Prg8000(uint32_t p) {
    ROMBANK0 = PrgPage8K(p);
    ROMBANK1 = PrgPage8K(p + 1);
}

// Pages p and p + 1 at $C000/$E000.
inline void Mapper_PrgC000(uint32_t p) {
    ROMBANK2 = PrgPage8K(p);
    ROMBANK3 = PrgPage8K(p + 1);
}

// Pages p .. p + 3 at $8000-$FFFF.
inline void Mapper_Prg32K(uint32_t p) {
    Mapper_Prg8000(p);
    Mapper_PrgC000(p + 2);
}

// Power-on layout: the first 16 KB at $8000, the last 16 KB at $C000.
inline void Mapper_PrgFirstLast() {
    Mapper_Prg8000(0);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
}

// Pattern entries first .. first + count - 1 = pattern ROM pages q, q + 1, ...
inline void Mapper_Chr(int first, int count, uint32_t q) {
    for (int i = 0; i < count; ++i) ChrBank1K(first + i, q + static_cast<uint32_t>(i));
    Ombrix_SetupChr();
}

// Power-on pattern pages 0-7; an image with pattern RAM keeps the pages the reset gave it.
inline void Mapper_ChrPowerOn() {
    if (C8() != 0) Mapper_Chr(0, 8, 0);
}

// Every hook back to its default, with the board's own init recorded.
inline void Mapper_Install(MapperInitFunc init) {
    Mapper_InstallDefaults();
    MapperInit = init;
    SRAMBANK = SRAM;
}

}  // namespace ombrix
