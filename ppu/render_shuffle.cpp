// The background's tile loop with the colour lookup as a byte shuffle (SSSE3 processors).
#include "ppu/columns.h"
#if defined(__SSSE3__) && !defined(OMBRIX_PORTABLE_RENDERER)
#include <tmmintrin.h>
#endif

namespace ombrix {

#if defined(__SSSE3__) && !defined(OMBRIX_PORTABLE_RENDERER)

namespace {

// One shuffle spreads a row's eight colour numbers c to the byte pairs (c, c + 4) and a second
// picks each pair's low and high byte out of the palette: two shuffles and an add a row, in
// place of the three compares and six logic steps of plain SSE2.
struct ShuffleColour {
    using Palette = ShufflePalette;
    static inline __m128i Load(const Palette &pal) OMBRIX_INLINE {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(pal));
    }
    static inline void Put(uint16_t *out, const uint8_t *row, __m128i colours) OMBRIX_INLINE {
        const __m128i spread = _mm_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
        const __m128i high = _mm_setr_epi8(0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4);
        const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(row));
        const __m128i index = _mm_add_epi8(_mm_shuffle_epi8(v, spread), high);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(colours, index));
    }
};

}  // namespace

bool ShuffleColumnsBuilt() { return true; }

uint16_t *ShuffleColumns(Fetch fetch, const BgRow &row, const ShufflePalette *palettes,
                         const uint8_t *table, int x0, int x1, uint16_t *out, const uint8_t *watch,
                         const uint8_t *flat) {
    switch (fetch) {
        case Fetch::kFlat:
            return DrawColumns<ShuffleColour, Fetch::kFlat>(row, palettes, table, x0, x1, out,
                                                            watch, flat, nullptr);
        case Fetch::kPaged:
            return DrawColumns<ShuffleColour, Fetch::kPaged>(row, palettes, table, x0, x1, out,
                                                             watch, flat, nullptr);
        default: break;  // kWatched: the latch kinds go to ShuffleLatchColumns
    }
    return DrawColumns<ShuffleColour, Fetch::kWatched>(row, palettes, table, x0, x1, out, watch,
                                                       flat, nullptr);
}

uint16_t *ShuffleLatchColumns(Fetch fetch, const BgRow &row, const ShufflePalette *palettes,
                              const uint8_t *table, int x0, int x1, uint16_t *out,
                              const uint8_t *watch, LatchMemo *memo) {
    if (fetch == Fetch::kLatched)
        return DrawColumns<ShuffleColour, Fetch::kLatched>(row, palettes, table, x0, x1, out, watch,
                                                           nullptr, memo);
    return DrawColumns<ShuffleColour, Fetch::kReplayed>(row, palettes, table, x0, x1, out, watch,
                                                        nullptr, memo);
}

#else

bool ShuffleColumnsBuilt() { return false; }

// Never called: the renderer asks ShuffleColumnsBuilt first.
uint16_t *ShuffleColumns(Fetch, const BgRow &, const ShufflePalette *, const uint8_t *, int, int,
                         uint16_t *out, const uint8_t *, const uint8_t *) {
    return out;
}

uint16_t *ShuffleLatchColumns(Fetch, const BgRow &, const ShufflePalette *, const uint8_t *, int,
                              int, uint16_t *out, const uint8_t *, LatchMemo *) {
    return out;
}

#endif

}  // namespace ombrix
