// Board 32: its state.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map32_State {
    uint8_t Saved;  // last $9000 value; bit 1 sends $8000-register pages to $C000
};
extern Map32_State Map32;
inline uint8_t &Map32_Saved = Map32.Saved;

void Map32_Init();

}  // namespace ombrix
