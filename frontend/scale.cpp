// Widening a picture row: each console pixel's byte repeated across its surface columns.
#include "frontend/scale.h"
#include <cstring>

namespace ombrix {

namespace {

constexpr int kWidth = 256;
constexpr uint64_t kEveryByte = 0x0101010101010101ull;

// A pixel's byte in all eight bytes of a word: one unaligned store writes a whole run of up to
// eight columns, where a store a column costs a full screen a million stores a frame.
uint64_t Spread(uint16_t pixel) { return (pixel & 0xFFu) * kEveryByte; }
void Store8(uint8_t *to, uint64_t bytes) { std::memcpy(to, &bytes, sizeof bytes); }

// Runs of N <= 8 columns: one store a pixel, spilling into the next run, which the next store
// overwrites. The last pixels, whose spill would pass the row's end (the border or the bars,
// which stay black), get their run exactly.
template <int N>
void Narrow(uint8_t *to, const uint16_t *from) {
    constexpr int kSpilling = (8 + N - 1) / N - 1;  // last pixels whose store would pass the end
    int x = 0;
    for (; x < kWidth - kSpilling; ++x, to += N) Store8(to, Spread(from[x]));
    for (; x < kWidth; ++x, to += N) std::memset(to, from[x] & 0xFF, N);
}

// One column a pixel: the plain narrowing copy, which the compiler turns into vector packs.
void Single(uint8_t *to, const uint16_t *from) {
    for (int x = 0; x < kWidth; ++x) to[x] = static_cast<uint8_t>(from[x]);
}

// Runs over eight columns (full screen on a large display, wide 8:7 columns): stores from the
// run's start, the last one ending exactly at its end, overlapping the one before.
void Wide(uint8_t *to, const uint16_t *from, int columns) {
    for (int x = 0; x < kWidth; ++x, to += columns) {
        const uint64_t bytes = Spread(from[x]);
        for (int at = 0; at < columns - 8; at += 8) Store8(to + at, bytes);
        Store8(to + columns - 8, bytes);
    }
}

}  // namespace

void Scale_Row(uint8_t *to, const uint16_t *from, int columns) {
    switch (columns) {
        case 1: Single(to, from); return;
        case 2: Narrow<2>(to, from); return;
        case 3: Narrow<3>(to, from); return;
        case 4: Narrow<4>(to, from); return;
        case 5: Narrow<5>(to, from); return;
        case 6: Narrow<6>(to, from); return;
        case 7: Narrow<7>(to, from); return;
        case 8: Narrow<8>(to, from); return;
        default: Wide(to, from, columns); return;
    }
}

}  // namespace ombrix
