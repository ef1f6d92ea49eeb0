// The console's 64-colour master palette and the host pixel value of each colour.
#pragma once
#include <cstdint>

namespace ombrix {

struct NesColor {
    uint8_t r, g, b;
};

extern const NesColor NesPaletteRGB[64];
// Host pixel value of master colour i; filled by the host before the cartridge is loaded.
extern uint16_t NesPalette[64];

}  // namespace ombrix
