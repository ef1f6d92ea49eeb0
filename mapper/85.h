// Board 85 (Konami VRC7): the board's pattern RAM, which its slots show.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map85_Chr_Ram[0x40000];

}  // namespace ombrix
