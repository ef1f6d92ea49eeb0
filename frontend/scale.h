// Whole-number widening of one picture row into the bytes of an 8-bit display surface.
#pragma once
#include <cstdint>

namespace ombrix {

// Needs 256 host pixel values and room for 256 x columns bytes (columns 1 or more); writes the
// low byte of each value columns times over, left to right, and nothing outside that room.
void Scale_Row(uint8_t *to, const uint16_t *from, int columns);

}  // namespace ombrix
