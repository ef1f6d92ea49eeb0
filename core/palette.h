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

// Both hosts give master colour i the pixel value PALETTE_FIRST + i. The renderer writes 0 for a
// pixel it blanks (background off, clipped columns and lines), so 0 stays a value of its own,
// shown black, and never collides with colour $00 (a grey).
constexpr uint16_t PALETTE_FIRST = 0x40;

// Needs nothing; fills NesPalette with PALETTE_FIRST + i.
void Palette_Init();
// The colour a host pixel value shows: its master colour, black for any other value.
NesColor Palette_PixelRGB(uint8_t pixel);

}  // namespace ombrix
