// The pieces the interrupt timers of the counting boards share: byte and 4-bit halves of their
// registers, and the down-count that stops short of zero. (The request and the counted line
// are every board's: Board_RequestIrq and Board_CountedLine in mapper/board.h.)
#pragma once
#include <cstdint>

namespace ombrix {

// Replaces byte `which` (0 the low byte) of a counter or latch, keeping its other bits.
template <typename T>
inline void Timer_SetByte(T &reg, int which, uint8_t byData) {
    const unsigned shift = 8u * static_cast<unsigned>(which);
    const uint32_t mask = 0xFFu << shift;
    uint32_t value = static_cast<uint32_t>(reg);
    reg = static_cast<T>((value & ~mask) | (static_cast<uint32_t>(byData) << shift));
}

// Replaces 4-bit half `which` (0 the low half) of a register with the low 4 bits of the value.
template <typename T>
inline void Timer_SetNibble(T &reg, int which, uint8_t byData) {
    const unsigned shift = 4u * static_cast<unsigned>(which);
    const uint32_t mask = 0xFu << shift;
    uint32_t value = static_cast<uint32_t>(reg);
    reg = static_cast<T>((value & ~mask) | ((byData & 0xFu) << shift));
}

// The down-count of the cycle timers: a counter that cannot take another whole step has run
// out (true, and it is left as it is); otherwise it takes the step.
template <typename T>
inline bool Timer_CountDown(T &cnt, T step) {
    if (cnt <= step) return true;
    cnt = static_cast<T>(cnt - step);
    return false;
}

}  // namespace ombrix
