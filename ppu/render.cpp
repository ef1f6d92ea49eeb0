// The scanline renderer: decoded pattern cache, background and sprites, sprite-0 hit line.
#include "ppu/ppu.h"
#include "core/state.h"
#include "mapper/mapper.h"
#include <array>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ombrix {

uint8_t *pbyPrevBank[8];

// For each plane byte, its eight bits spread into eight bytes, leftmost pixel first, so a row
// decodes with two lookups and one shift instead of sixteen bit extractions.
using PlaneRow = std::array<uint8_t, 8>;
static constexpr std::array<PlaneRow, 256> MakePlaneSpread() {
    std::array<PlaneRow, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int c = 0; c < 8; ++c) table[b][c] = static_cast<uint8_t>((b >> (7 - c)) & 1);
    return table;
}
static constexpr std::array<PlaneRow, 256> PlaneSpread = MakePlaneSpread();

static void DecodePage(int page) {
    const uint8_t *src = PPUBANK[page];
    uint8_t *dst = ChrBuf + page * 4096;
    for (int t = 0; t < 64; ++t, src += 16) {
        for (int r = 0; r < 8; ++r, dst += 8) {
            uint64_t lo, hi;
            std::memcpy(&lo, PlaneSpread[src[r]].data(), 8);
            std::memcpy(&hi, PlaneSpread[src[r + 8]].data(), 8);
            // Each byte lane holds 0 or 1, so the shift never carries into its neighbour.
            uint64_t row = lo | (hi << 1);
            std::memcpy(dst, &row, 8);
        }
    }
}

void Ombrix_SetupChr() {
    for (int p = 0; p < 8; ++p) {
        if (PPUBANK[p] != pbyPrevBank[p] || (ChrBufUpdate & (1 << p))) {
            DecodePage(p);
            pbyPrevBank[p] = PPUBANK[p];
        }
    }
    ChrBufUpdate = 0;
}

// Eight decoded colour numbers (0-3) of a tile row to eight host pixels of one palette.
#if defined(__SSE2__) && !defined(OMBRIX_PORTABLE_RENDERER)
#define OMBRIX_RENDER_SSE2 1
// Colour 0 broadcast to the eight 16-bit lanes, and colours 1-3 as their difference from it
// (XOR), so a pixel is colour 0 with at most one difference applied.
struct BgPalette {
    __m128i colour[4];
};

static inline void LoadBgPalette(BgPalette &out, const uint16_t *pal) {
    const __m128i four = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(pal));
    const __m128i c0 = _mm_shufflelo_epi16(four, 0x00);
    const __m128i c1 = _mm_shufflelo_epi16(four, 0x55);
    const __m128i c2 = _mm_shufflelo_epi16(four, 0xAA);
    const __m128i c3 = _mm_shufflelo_epi16(four, 0xFF);
    out.colour[0] = _mm_unpacklo_epi64(c0, c0);
    out.colour[1] = _mm_xor_si128(out.colour[0], _mm_unpacklo_epi64(c1, c1));
    out.colour[2] = _mm_xor_si128(out.colour[0], _mm_unpacklo_epi64(c2, c2));
    out.colour[3] = _mm_xor_si128(out.colour[0], _mm_unpacklo_epi64(c3, c3));
}

// Eight colour numbers in 16-bit lanes to their host colours: three compares, no lookup.
static inline __m128i Lookup8(__m128i v, const BgPalette &pal) {
    const __m128i is1 = _mm_cmpeq_epi16(v, _mm_set1_epi16(1));
    const __m128i is2 = _mm_cmpeq_epi16(v, _mm_set1_epi16(2));
    const __m128i is3 = _mm_cmpeq_epi16(v, _mm_set1_epi16(3));
    __m128i px = _mm_xor_si128(pal.colour[0], _mm_and_si128(is1, pal.colour[1]));
    px = _mm_xor_si128(px, _mm_and_si128(is2, pal.colour[2]));
    return _mm_xor_si128(px, _mm_and_si128(is3, pal.colour[3]));
}

static inline __m128i Widen8(uint64_t bytes) {
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bytes)), _mm_setzero_si128());
}

static inline void PutRow8(uint16_t *out, const uint8_t *row, const BgPalette &pal) {
    const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(row)),
                                        _mm_setzero_si128());
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), Lookup8(v, pal));
}
#else
struct BgPalette {
    uint16_t colour[4];
};

static inline void LoadBgPalette(BgPalette &out, const uint16_t *pal) {
    for (int c = 0; c < 4; ++c) out.colour[c] = pal[c];
}

static inline void PutRow8(uint16_t *out, const uint8_t *row, const BgPalette &pal) {
    for (int c = 0; c < 8; ++c) out[c] = pal.colour[row[c] & 3];
}
#endif

// The eight palettes (background, then sprites) in the form the lookups take, made again
// only when PalTable has changed since they were made. The palettes do not change while a
// line is drawn: no board hook writes them.
static BgPalette Palettes[8];
static uint16_t PalettesMadeFrom[32];
static bool PalettesMade;

static const BgPalette *CurrentPalettes() {
    if (!PalettesMade || std::memcmp(PalettesMadeFrom, PalTable, sizeof PalettesMadeFrom)) {
        std::memcpy(PalettesMadeFrom, PalTable, sizeof PalettesMadeFrom);
        for (int p = 0; p < 8; ++p) LoadBgPalette(Palettes[p], PalTable + p * 4);
        PalettesMade = true;
    }
    return Palettes;
}

// What every slot of one line shares: its row in the name tables and in the patterns.
struct BgRow {
    int name_offset;            // r * 32
    int attr_offset;            // 0x3C0 + (r >> 2) * 8
    int attr_shift_row;         // 0 or 4: the lower half of the attribute byte's quadrants
    int fine_row_offset;        // f * 8
    const BgPalette *palettes;  // the four background palettes
    // The palette of the last slot and the table it came from: a pair of columns shares one.
    const uint8_t *pal_table;
    const BgPalette *pal;
};

// One slot: column x of the name table `table`, drawn at out. Returns the pattern row's
// address in ChrBuf, which the caller reports to the board.
static inline const uint8_t *PutSlot(BgRow &row, const uint8_t *table, const uint8_t *bg_base,
                                     int x, uint16_t *out) {
    if (!(x & 1) || table != row.pal_table) {
        uint8_t attr = table[row.attr_offset + (x >> 2)];
        row.pal = &row.palettes[(attr >> ((x & 2) + row.attr_shift_row)) & 3];
        row.pal_table = table;
    }
    const uint8_t *pattern = bg_base + table[row.name_offset + x] * 64 + row.fine_row_offset;
    PutRow8(out, pattern, *row.pal);
    return pattern;
}

static inline uint16_t PatternAddress(const uint8_t *pattern) {
    return static_cast<uint16_t>(static_cast<uintptr_t>(pattern - ChrBuf) >> 2);
}

// One reported slot whose pixels start at pixel pos of the line (negative for the first slot
// with fine scroll); only the pixels inside the line are written, before the report.
static void PutReportedSlot(BgRow &row, const uint8_t *table, int x, uint16_t *line, int pos) {
    const uint8_t *pattern;
    if (pos >= 0 && pos + 8 <= NES_DISP_WIDTH) {
        pattern = PutSlot(row, table, PPU_BG_Base, x, line + pos);
    } else {
        alignas(16) uint16_t pixels[8];
        pattern = PutSlot(row, table, PPU_BG_Base, x, pixels);
        const int from = pos < 0 ? -pos : 0;
        const int to = pos + 8 > NES_DISP_WIDTH ? NES_DISP_WIDTH - pos : 8;
        if (to > from) std::memcpy(line + pos + from, pixels + from, (to - from) * sizeof *line);
    }
    MapperPPU(PatternAddress(pattern));
}

// The 33 slots: columns h..31 of table n, then 0..h of table n ^ 1; the last shows pixels
// only with fine scroll. The name table and the pattern base are looked up again for every
// slot (pattern-latch boards switch banks from MapperPPU, any hook may repoint a table), and
// each slot is reported to the board once its pixels are in the line.
static void DrawSlotsReported(BgRow &row, int n, int h, uint16_t *line, int fine) {
    int pos = -fine;
    for (int x = h; x < 32; ++x, pos += 8) PutReportedSlot(row, PPUBANK[n], x, line, pos);
    row.pal_table = nullptr;
    for (int x = 0; x <= h; ++x, pos += 8) PutReportedSlot(row, PPUBANK[n ^ 1], x, line, pos);
}

// Columns x0..x1 of one name table when nothing can change during the line: the board's
// MapperPPU is the default, which does nothing, so no slot needs reporting.
static uint16_t *DrawColumns(const BgRow &row, const uint8_t *table, int x0, int x1,
                             uint16_t *out) {
    const uint8_t *names = table + row.name_offset;
    const uint8_t *attrs = table + row.attr_offset;
    const uint8_t *patterns = PPU_BG_Base + row.fine_row_offset;
    auto palette = [&](int x) -> const BgPalette & {
        return row.palettes[(attrs[x >> 2] >> ((x & 2) + row.attr_shift_row)) & 3];
    };
    int x = x0;
    if (x <= x1 && (x & 1)) {
        PutRow8(out, patterns + names[x] * 64, palette(x));
        out += 8;
        ++x;
    }
    for (; x < x1; x += 2, out += 16) {
        const BgPalette &pal = palette(x);
        PutRow8(out, patterns + names[x] * 64, pal);
        PutRow8(out + 8, patterns + names[x + 1] * 64, pal);
    }
    if (x == x1) {
        PutRow8(out, patterns + names[x] * 64, palette(x));
        out += 8;
    }
    return out;
}

// Without a board watching the fetches, a line drawn with fine horizontal scroll is built
// here, one whole slot wider than the screen, and copied from its fine offset; without fine
// scroll the slots go straight to the line.
alignas(16) static uint16_t BgLine[33 * 8];

static void DrawBackground(uint16_t *line, int y) {
    int f = (y & 7) + PPU_Scr_V_Bit;
    int r = (y >> 3) + PPU_Scr_V_Byte;
    if (f > 7) {
        f &= 7;
        r += 1;
    }
    int n = PPU_NameTableBank;
    if (r > 29) {
        r -= 30;
        n ^= 2;
    }

    BgRow row;
    row.name_offset = r * 32;
    row.attr_offset = 0x3C0 + (r >> 2) * 8;
    row.attr_shift_row = (r & 2) << 1;
    row.fine_row_offset = f * 8;
    row.palettes = CurrentPalettes();
    row.pal_table = nullptr;
    row.pal = &row.palettes[0];

    const int fine = PPU_Scr_H_Bit;
    const int h = PPU_Scr_H_Byte;
    if (MapperPPU != Map0_PPU) {
        DrawSlotsReported(row, n, h, line, fine);
    } else {
        uint16_t *out = fine ? BgLine : line;
        out = DrawColumns(row, PPUBANK[n], h, 31, out);
        DrawColumns(row, PPUBANK[n ^ 1], 0, fine ? h : h - 1, out);
        if (fine) std::memcpy(line, BgLine + fine, NES_DISP_WIDTH * sizeof *line);
    }

    if (!(PPU_R1 & PPU_R1_BG_LEFT)) std::memset(line, 0, 8 * sizeof *line);
    if (PPU_UpDown_Clip && (y < 8 || y > 232)) std::memset(line, 0, 256 * sizeof *line);
}

// Sprites by line, rebuilt only when the sprite memory or the sprite height has changed since
// the last build. The change is found by comparing with a copy, so no writer of SPRRAM (DMA,
// $2004, a reset, a restored state, a test) has to report it; the lists are a cache of SPRRAM
// and PPU_SP_Height alone and never need saving.
static uint8_t SpriteCopy[256];
static uint16_t SpriteCopyHeight;  // 0: nothing built yet
static uint8_t SpriteLineCount[NES_DISP_HEIGHT];
static uint8_t SpriteLineList[NES_DISP_HEIGHT][64];  // drawing order: highest number first

static void BuildSpriteLists() {
    std::memcpy(SpriteCopy, SPRRAM, sizeof SpriteCopy);
    SpriteCopyHeight = PPU_SP_Height;
    std::memset(SpriteLineCount, 0, sizeof SpriteLineCount);
    for (int s = 63; s >= 0; --s) {
        // A sprite covers lines Y + 1 to Y + height.
        int first = SpriteCopy[s * 4] + 1;
        int last = first + SpriteCopyHeight - 1;
        if (last >= NES_DISP_HEIGHT) last = NES_DISP_HEIGHT - 1;
        for (int y = first; y <= last; ++y)
            SpriteLineList[y][SpriteLineCount[y]++] = static_cast<uint8_t>(s);
    }
}

static void RefreshSpriteLists() {
    if (SpriteCopyHeight != PPU_SP_Height || std::memcmp(SpriteCopy, SPRRAM, sizeof SpriteCopy))
        BuildSpriteLists();
}

// The sprite pixels of one line, indexed by screen X with room for a sprite at X = 255: the
// host colour, and whether a sprite covers the pixel (SPRITE_NONE: none) in front of the
// background or behind it. The flags are kept clear between lines: each line clears the span it
// used.
constexpr uint16_t SPRITE_NONE = 0x0000;
constexpr uint16_t SPRITE_FRONT = 0xFFFF;
constexpr uint16_t SPRITE_BEHIND = 0x8000;
alignas(16) static uint16_t SpriteColour[256 + 8];
alignas(16) static uint16_t SpriteFlag[256 + 8];

// Lane k of the result is pixel k of the sprite's row, reversed by a horizontal flip.
static inline uint64_t SpriteRow(const uint8_t *pat, bool flip) {
    uint64_t colours;
    std::memcpy(&colours, pat, 8);
    return flip ? __builtin_bswap64(colours) : colours;
}

#if defined(OMBRIX_RENDER_SSE2)
// Opaque pixels of the row replace what lower-priority sprites left there.
static inline void PutSpriteRow(int x, uint64_t colours, const BgPalette &pal, uint16_t flag) {
    const __m128i v = Widen8(colours);
    const __m128i clear = _mm_cmpeq_epi16(v, _mm_setzero_si128());
    const __m128i col = Lookup8(v, pal);
    __m128i *colour_at = reinterpret_cast<__m128i *>(SpriteColour + x);
    __m128i *flag_at = reinterpret_cast<__m128i *>(SpriteFlag + x);
    const __m128i old_colour = _mm_loadu_si128(colour_at);
    const __m128i old_flag = _mm_loadu_si128(flag_at);
    _mm_storeu_si128(colour_at,
                     _mm_or_si128(_mm_and_si128(clear, old_colour), _mm_andnot_si128(clear, col)));
    const __m128i new_flag = _mm_set1_epi16(static_cast<short>(flag));
    _mm_storeu_si128(
        flag_at, _mm_or_si128(_mm_and_si128(clear, old_flag), _mm_andnot_si128(clear, new_flag)));
}

// Eight pixels from x: a sprite pixel shows where it is in front, or where the background is
// the backdrop (bit 15); elsewhere the background stays.
static inline void Composite8(uint16_t *line, int x) {
    const __m128i flag = _mm_loadu_si128(reinterpret_cast<const __m128i *>(SpriteFlag + x));
    // Groups without a sprite pixel are common between sprites; they change nothing.
    if (!_mm_movemask_epi8(flag)) return;
    __m128i *line_at = reinterpret_cast<__m128i *>(line + x);
    const __m128i bg = _mm_loadu_si128(line_at);
    const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i *>(SpriteColour + x));
    const __m128i front = _mm_srai_epi16(_mm_slli_epi16(flag, 1), 15);
    const __m128i behind_shows = _mm_and_si128(_mm_srai_epi16(flag, 15), _mm_srai_epi16(bg, 15));
    const __m128i show = _mm_or_si128(front, behind_shows);
    _mm_storeu_si128(line_at,
                     _mm_or_si128(_mm_and_si128(show, colour), _mm_andnot_si128(show, bg)));
}
#else
static inline void PutSpriteRow(int x, uint64_t colours, const BgPalette &pal, uint16_t flag) {
    for (int k = 0; k < 8; ++k, colours >>= 8) {
        unsigned c = colours & 3;
        if (!c) continue;
        SpriteColour[x + k] = pal.colour[c];
        SpriteFlag[x + k] = flag;
    }
}

static inline void Composite8(uint16_t *line, int x) {
    for (int k = x; k < x + 8; ++k) {
        const uint16_t flag = SpriteFlag[k];
        if (flag == SPRITE_FRONT || (flag == SPRITE_BEHIND && (line[k] & 0x8000)))
            line[k] = SpriteColour[k];
    }
}
#endif

// Draws the sprites covering line y into the line buffers and returns how many there are;
// [*from, *to) is the span of the screen they touch. The lists hold the highest-numbered
// sprite first, so sprite 0 is drawn last and wins.
static int EvaluateSprites(int y, int *from, int *to) {
    const unsigned height = PPU_SP_Height;
    const int count = SpriteLineCount[y];
    if (!count) return 0;
    const BgPalette *palettes = CurrentPalettes() + 4;
    int lo = 256, hi = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t *spr = SPRRAM + SpriteLineList[y][i] * 4;
        unsigned row = static_cast<unsigned>(y - (spr[0] + 1));
        const uint8_t tile = spr[1], attr = spr[2];
        const int x = spr[3];
        if (attr & 0x80) row = height - 1 - row;
        const uint8_t *pat = height == 16
                                 ? ChrBuf + (tile & 1) * 0x4000 + (tile & 0xFE) * 64 + row * 8
                                 : PPU_SP_Base + tile * 64 + row * 8;
        PutSpriteRow(x, SpriteRow(pat, attr & 0x40), palettes[attr & 3],
                     (attr & 0x20) ? SPRITE_BEHIND : SPRITE_FRONT);
        if (x < lo) lo = x;
        if (x + 8 > hi) hi = x + 8;
    }
    *from = lo;
    *to = hi < 256 ? hi : 256;
    return count;
}

static void DrawSprites(uint16_t *line, int y) {
    PPU_R2 &= static_cast<uint8_t>(~PPU_R2_MAX_SP);
    RefreshSpriteLists();
    int from = 0, to = 0;
    const int count = EvaluateSprites(y, &from, &to);
    if (count) {
        // Groups of eight; the last one is moved back inside the line, and compositing a
        // pixel twice gives the same result as once.
        for (int x = from; x < to; x += 8) Composite8(line, x < 248 ? x : 248);
        std::fill(SpriteFlag + from, SpriteFlag + to + 8, SPRITE_NONE);
    }
    if (!(PPU_R1 & PPU_R1_SP_LEFT)) std::memset(line, 0, 8 * sizeof *line);
    if (count >= 8) PPU_R2 |= PPU_R2_MAX_SP;
}

void Ombrix_DrawLine() {
    const int y = PPU_Scanline;
    // Only the 240 lines of the frame exist in WorkFrame.
    if (y >= NES_DISP_HEIGHT) return;
    uint16_t *line = WorkFrame + y * NES_DISP_WIDTH;

    MapperRenderScreen(1);
    if (PPU_R1 & PPU_R1_SHOW_BG)
        DrawBackground(line, y);
    else
        std::memset(line, 0, NES_DISP_WIDTH * sizeof *line);
    MapperRenderScreen(0);
    if (PPU_R1 & PPU_R1_SHOW_SP) DrawSprites(line, y);
}

// What drawing the line would do to the game, without the pixels: the sprite-overflow flag,
// and for boards that watch the pattern fetches (they switch banks on them) the whole line.
void Ombrix_SkipLine() {
    if (MapperPPU != Map0_PPU || MapperRenderScreen != Map0_RenderScreen) {
        Ombrix_DrawLine();
        return;
    }
    const int y = PPU_Scanline;
    if (y >= NES_DISP_HEIGHT || !(PPU_R1 & PPU_R1_SHOW_SP)) return;
    PPU_R2 &= static_cast<uint8_t>(~PPU_R2_MAX_SP);
    RefreshSpriteLists();
    if (SpriteLineCount[y] >= 8) PPU_R2 |= PPU_R2_MAX_SP;
}

// The loop sets the hit flag on the first line where sprite 0 has an opaque pixel; where it
// lies horizontally and what the background holds there are not considered.
void Ombrix_GetSprHitY() {
    const int y = SPRRAM[0];
    const uint8_t tile = SPRRAM[1], attr = SPRRAM[2];
    const int height = PPU_SP_Height;
    SpriteJustHit = 241;
    if (y == 0 || y >= 240) return;
    const uint8_t *pat =
        height == 16 ? ChrBuf + (tile & 1) * 0x4000 + (tile & 0xFE) * 64 : PPU_SP_Base + tile * 64;
    for (int i = 0; i < height; ++i) {
        const uint8_t *row = pat + ((attr & 0x80) ? height - 1 - i : i) * 8;
        uint64_t bits;
        std::memcpy(&bits, row, 8);
        if (bits) {
            SpriteJustHit = y + 1 + i;
            return;
        }
    }
}

}  // namespace ombrix
