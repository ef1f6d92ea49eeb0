// The scanline renderer: background and sprites, a latch board's lines, the sprite-0 hit line.
#include "ppu/ppu.h"
#include "core/state.h"
#include "ppu/columns.h"
#include "mapper/mapper.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ombrix {

// The pattern table (0 or 1) a base pointer of PPU_BG_Base / PPU_SP_Base names.
static inline int TableOf(const uint8_t *base) {
    return reinterpret_cast<uintptr_t>(base) - reinterpret_cast<uintptr_t>(ChrBuf) >= 0x4000;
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

// The background's tile loop in SSE2: its palettes are those of the sprites.
struct VectorColour {
    using Palette = BgPalette;
    static inline const Palette &Load(const Palette &pal) { return pal; }
    static inline void Put(uint16_t *out, const uint8_t *row, const Palette &pal) OMBRIX_INLINE {
        PutRow8(out, row, pal);
    }
};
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

// The plain C++ lookup, kept in every build as the reference the vector paths are held to.
struct PortablePalette {
    uint16_t colour[4];
};
struct PortableColour {
    using Palette = PortablePalette;
    static inline Palette Load(const Palette &pal) { return pal; }
    static inline void Put(uint16_t *out, const uint8_t *row, const Palette &pal) {
        for (int c = 0; c < 8; ++c) out[c] = pal.colour[row[c] & 3];
    }
};

// The eight palettes (background, then sprites) in the forms the lookups take, made again
// only when PalTable has changed since they were made. The palettes do not change while a
// line is drawn: no board hook writes them.
static BgPalette Palettes[8];
static PortablePalette PortablePalettes[4];
alignas(16) static ShufflePalette ShufflePalettes[4];
static uint16_t PalettesMadeFrom[32];
static bool PalettesMade;
// Moves whenever what a background colour number draws may have changed (the background
// palettes, the colour path): background rows drawn before are not reused.
static uint32_t BgPaletteSerial;

static void MakePalettes() {
    if (!PalettesMade || std::memcmp(PalettesMadeFrom, PalTable, 16 * sizeof *PalTable))
        ++BgPaletteSerial;
    std::memcpy(PalettesMadeFrom, PalTable, sizeof PalettesMadeFrom);
    for (int p = 0; p < 8; ++p) LoadBgPalette(Palettes[p], PalTable + p * 4);
    for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 4; ++c) {
            const uint16_t colour = PalTable[p * 4 + c];
            PortablePalettes[p].colour[c] = colour;
            ShufflePalettes[p][c] = static_cast<uint8_t>(colour);
            ShufflePalettes[p][c + 4] = static_cast<uint8_t>(colour >> 8);
        }
    }
    PalettesMade = true;
}

// Whether PalTable holds what the palettes were made from: asked twice a line, so compared a
// vector at a time rather than through a call.
static inline bool PalettesCurrent() {
#if defined(__SSE2__)
    auto same = [](int i) {
        return _mm_cmpeq_epi16(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(PalettesMadeFrom) + i),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(PalTable) + i));
    };
    const __m128i all =
        _mm_and_si128(_mm_and_si128(same(0), same(1)), _mm_and_si128(same(2), same(3)));
    return PalettesMade && _mm_movemask_epi8(all) == 0xFFFF;
#else
    return PalettesMade && std::memcmp(PalettesMadeFrom, PalTable, sizeof PalettesMadeFrom) == 0;
#endif
}

static inline const BgPalette *CurrentPalettes() {
    if (!PalettesCurrent()) MakePalettes();
    return Palettes;
}

// The best colour path this processor has, found at start; tests may choose another.
static ColourPath BestColourPath() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    if (ShuffleColumnsBuilt() && __builtin_cpu_supports("ssse3")) return ColourPath::kShuffle;
#endif
#if defined(OMBRIX_RENDER_SSE2)
    return ColourPath::kVector;
#else
    return ColourPath::kPortable;
#endif
}
static ColourPath CurrentColourPath = BestColourPath();

bool Ombrix_HasColourPath(ColourPath path) {
    switch (path) {
        case ColourPath::kPortable: return true;
        case ColourPath::kVector:
#if defined(OMBRIX_RENDER_SSE2)
            return true;
#else
            return false;
#endif
        case ColourPath::kShuffle: return BestColourPath() == ColourPath::kShuffle;
    }
    return false;
}

ColourPath Ombrix_ColourPath() { return CurrentColourPath; }

void Ombrix_UseColourPath(ColourPath path) {
    if (!Ombrix_HasColourPath(path)) return;
    CurrentColourPath = path;
    ++BgPaletteSerial;
}

// DrawColumns on the colour path in use.
template <Fetch kFetch>
static uint16_t *Columns(const BgRow &row, const uint8_t *table, int x0, int x1, uint16_t *out,
                         const uint8_t *watch, const uint8_t *flat, LatchMemo *memo = nullptr) {
    switch (CurrentColourPath) {
        case ColourPath::kShuffle:
            if constexpr (kFetch == Fetch::kLatched || kFetch == Fetch::kReplayed)
                return ShuffleLatchColumns(kFetch, row, ShufflePalettes, table, x0, x1, out, watch,
                                           memo);
            else
                return ShuffleColumns(kFetch, row, ShufflePalettes, table, x0, x1, out, watch,
                                      flat);
        case ColourPath::kVector:
#if defined(OMBRIX_RENDER_SSE2)
            return DrawColumns<VectorColour, kFetch>(row, Palettes, table, x0, x1, out, watch, flat,
                                                     memo);
#endif
        case ColourPath::kPortable: break;
    }
    return DrawColumns<PortableColour, kFetch>(row, PortablePalettes, table, x0, x1, out, watch,
                                               flat, memo);
}

// A line's row for the slot-by-slot path, with the palette of the last slot and the table it
// came from: a pair of columns shares one.
struct ReportedRow : BgRow {
    const BgPalette *palettes;  // the four background palettes
    const uint8_t *pal_table;
    const BgPalette *pal;
};

// One slot: column x of the name table `table`, drawn at out. Returns the tile number, whose
// row the caller reports to the board.
static inline unsigned PutSlot(ReportedRow &row, const uint8_t *table, int x, uint16_t *out) {
    if (!(x & 1) || table != row.pal_table) {
        uint8_t attr = table[row.attr_offset + (x >> 2)];
        row.pal = &row.palettes[(attr >> ((x & 2) + row.attr_shift_row)) & 3];
        row.pal_table = table;
    }
    const unsigned tile = table[row.name_offset + x];
    PutRow8(out, TileRow(row.table, tile, row.fine_row), *row.pal);
    return tile;
}

// One reported slot whose pixels start at pixel pos of the line (negative for the first slot
// with fine scroll); only the pixels inside the line are written, before the report.
static void PutReportedSlot(ReportedRow &row, const uint8_t *table, int x, uint16_t *line,
                            int pos) {
    unsigned tile;
    if (pos >= 0 && pos + 8 <= NES_DISP_WIDTH) {
        tile = PutSlot(row, table, x, line + pos);
    } else {
        alignas(16) uint16_t pixels[8];
        tile = PutSlot(row, table, x, pixels);
        const int from = pos < 0 ? -pos : 0;
        const int to = pos + 8 > NES_DISP_WIDTH ? NES_DISP_WIDTH - pos : 8;
        if (to > from) std::memcpy(line + pos + from, pixels + from, (to - from) * sizeof *line);
    }
    MapperPPU(PatternAddress(row, tile));
}

// The 33 slots for a board hook that may do anything: columns h..31 of table n, then 0..h of
// table n ^ 1; the last shows pixels only with fine scroll. The name table is looked up again
// for every slot (any hook may repoint a table), and each slot is reported to the board once
// its pixels are in the line.
static void DrawSlotsReported(ReportedRow &row, int n, int h, uint16_t *line, int fine) {
    int pos = -fine;
    for (int x = h; x < 32; ++x, pos += 8) PutReportedSlot(row, PPUBANK[n], x, line, pos);
    row.pal_table = nullptr;
    for (int x = 0; x <= h; ++x, pos += 8) PutReportedSlot(row, PPUBANK[n ^ 1], x, line, pos);
}

// A line drawn with fine horizontal scroll (or with reports, which come for all 33 slots) is
// built here, one whole slot wider than the screen, and copied from its fine offset; without
// either the slots go straight to the line.
alignas(16) static uint16_t BgLine[33 * 8];

// The tiles of pattern table `table` whose fetch the board's MapperPPU acts on, or null when
// every fetch must be reported.
static const uint8_t *WatchedTiles(int table) {
    if (MapperPPU != MapperPPUWatchFor || MapperPPUWatch == nullptr) return nullptr;
    return MapperPPUWatch[table];
}

// Whether any of the line's 33 slots shows a tile in `watch`: a line without one is drawn as
// if no board were watching, since no other report changes anything.
static bool AnyWatched(const BgRow &row, int n, int h, const uint8_t *watch) {
    // The 33 names gathered into one run first, so the lookups go in a single loop the
    // compiler unrolls (every line of a latch board asks, most with no latch tile).
    alignas(16) uint8_t names[40];
    std::memcpy(names, PPUBANK[n] + row.name_offset + h, 32 - h);
    std::memcpy(names + 32 - h, PPUBANK[n ^ 1] + row.name_offset, h + 1);
    unsigned any = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 11
#endif
    for (int x = 0; x < 33; ++x) any |= watch[names[x]];
    return any != 0;
}

// What a latch board's reports left on each pattern table (LatchMemo). A cache of what the
// board does: it holds only what a report would give again from the same bytes, and memory is
// brought up to date at the end of every line, so nothing in it needs saving.
static LatchMemo LineLatches[2];

// The board's bytes for pattern table `table` (WatchedLatch), as one number.
static inline uint32_t LatchState(int table) {
    const uint8_t *bytes = MapperPPULatch->state[table];
    uint32_t value = 0;
    switch (MapperPPULatch->size) {
        case 1: std::memcpy(&value, bytes, 1); break;
        case 2: std::memcpy(&value, bytes, 2); break;
        case 3: std::memcpy(&value, bytes, 3); break;
        default: std::memcpy(&value, bytes, 4); break;
    }
    return value;
}

static inline void SetLatchState(int table, uint32_t value) {
    uint8_t *bytes = MapperPPULatch->state[table];
    switch (MapperPPULatch->size) {
        case 1: std::memcpy(bytes, &value, 1); break;
        case 2: std::memcpy(bytes, &value, 2); break;
        case 3: std::memcpy(bytes, &value, 3); break;
        default: std::memcpy(bytes, &value, 4); break;
    }
}

// Whether the pages of the 4 KB at `pages` are the decoded pattern ROM's pages for `banks`:
// what a refresh makes of them, and what every later refresh on the line leaves alone.
static bool DecodedFromRom(const uint8_t *const pages[4], uint8_t *const banks[4]) {
    for (int i = 0; i < 4; ++i) {
        const uint8_t *const decoded = Ombrix_DecodedRomPage(banks[i]);
        if (decoded == nullptr || pages[i] != decoded) return false;
    }
    return true;
}

// Whether a refresh during the line would only move the pointers of the slots a report
// changed: the decoded pattern ROM complete and trusted, nothing marked.
static bool RefreshMovesPointersOnly() {
    return !ChrBufUpdate && !byVramWriteEnable && VROM != nullptr && RomChrReady == VROM;
}

// Memory brought to the report the line last drew without making: what the board and the
// refresh would have left had they been told of it.
static inline void WritePending(LatchMemo &memo, int table) {
    if (memo.pending < 0) return;
    const LatchMemo::Report &kept = memo.report[memo.pending];
    std::memcpy(ChrPage + table * 4, kept.chr, sizeof kept.chr);
    std::memcpy(PPUBANK + table * 4, kept.bank, sizeof kept.bank);
    std::memcpy(pbyPrevBank + table * 4, kept.bank, sizeof kept.bank);
    SetLatchState(table, kept.state);
    memo.pending = -1;
}

const uint8_t *ReportLatchedTile(LatchMemo &memo, const BgRow &row, unsigned tile) {
    // Memory may still show an earlier report than the last the line drew: what this one
    // leaves does not depend on it.
    MapperPPU(PatternAddress(row, tile));
    const uint8_t *const *pages = ChrPage + row.table * 4;
    uint8_t *const *banks = PPUBANK + row.table * 4;
    const uint8_t *flat = FlatRows(row.table, 0);
    if (flat == nullptr) return nullptr;
    const uint8_t *rows = flat + row.fine_row * 8;
    // Only pages of the decoded pattern ROM stay what they are: ChrBuf's are decoded over.
    if (DecodedFromRom(pages, banks)) {
        LatchMemo::Report &kept = memo.report[tile];
        kept.flat = flat;
        std::memcpy(kept.chr, pages, sizeof kept.chr);
        std::memcpy(kept.bank, banks, sizeof kept.bank);
        kept.state = LatchState(row.table);
        memo.rows[tile] = rows;
        memo.kept[memo.kept_count++] = static_cast<uint8_t>(tile);
    }
    return rows;
}

static void ForgetLatches(LatchMemo &memo) {
    for (int i = 0; i < memo.kept_count; ++i) memo.rows[memo.kept[i]] = nullptr;
    memo.kept_count = 0;
    memo.ended = false;
    memo.replay.valid = false;
}

// Whether memory is as the memo's last line left it, so that what it keeps still holds and no
// refresh is owed that a report would have made.
static bool AsLastLineEnded(const LatchMemo &memo, int table) {
    if (!memo.ended || memo.serial != MapperPPUWatchSerial || !RefreshMovesPointersOnly() ||
        LatchState(table) != memo.state_end)
        return false;
#if defined(__SSE2__)
    // Two pointers a vector: the 24 compares of every line in twelve.
    __m128i same = _mm_set1_epi32(-1);
    for (int p = 0; p < 8; p += 2) {
        auto load = [p](const void *pointers) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(
                static_cast<const uint8_t *const *>(pointers) + p));
        };
        const __m128i bank = load(memo.bank_end);
        same = _mm_and_si128(same, _mm_cmpeq_epi32(load(PPUBANK), bank));
        same = _mm_and_si128(same, _mm_cmpeq_epi32(load(pbyPrevBank), bank));
        same = _mm_and_si128(same, _mm_cmpeq_epi32(load(ChrPage), load(memo.chr_end)));
    }
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    uintptr_t differ = 0;
    for (int p = 0; p < 8; ++p) {
        const uintptr_t bank = reinterpret_cast<uintptr_t>(memo.bank_end[p]);
        differ |= (reinterpret_cast<uintptr_t>(PPUBANK[p]) ^ bank) |
                  (reinterpret_cast<uintptr_t>(pbyPrevBank[p]) ^ bank) |
                  (reinterpret_cast<uintptr_t>(ChrPage[p]) ^
                   reinterpret_cast<uintptr_t>(memo.chr_end[p]));
    }
    return differ == 0;
#endif
}

// The memo for a line of pattern table `table` at fine row f. A line from other memory starts
// with nothing kept: its first latch tile is reported, which also makes any refresh owed.
static LatchMemo &StartLatchedLine(int table, unsigned f) {
    LatchMemo &memo = LineLatches[table];
    memo.pending = -1;
    if (!AsLastLineEnded(memo, table)) ForgetLatches(memo);
    memo.line_rows = FlatRows(table, f);
    return memo;
}

// The kept rows moved to fine row f, for a line that looks its tiles up.
static void KeptRowsFor(LatchMemo &memo, unsigned f) {
    if (memo.fine_row == f) return;
    for (int i = 0; i < memo.kept_count; ++i)
        memo.rows[memo.kept[i]] = memo.report[memo.kept[i]].flat + f * 8;
    memo.fine_row = f;
}

// Memory brought to the line's last report, and kept as the next line's starting point.
static void EndLatchedLine(LatchMemo &memo, int table) {
    WritePending(memo, table);
    std::memcpy(memo.bank_end, PPUBANK, sizeof memo.bank_end);
    std::memcpy(memo.chr_end, ChrPage, sizeof memo.chr_end);
    memo.state_end = LatchState(table);
    memo.serial = MapperPPUWatchSerial;
    memo.ended = true;
}

// The 33 slots of a line in `kFetch` (kLatched or kReplayed). Without fine scroll the first 32
// go straight to the line and the 33rd, which shows nothing then, is drawn aside for its report
// alone (a replay has that already).
template <Fetch kFetch>
static void DrawLatchSlots(const BgRow &row, int n, int h, int fine, uint16_t *line,
                           const uint8_t *watch, LatchMemo &memo) {
    const uint8_t *before = memo.replay.before;
    memo.slot_before = before;
    if (fine) {
        uint16_t *out = Columns<kFetch>(row, PPUBANK[n], h, 31, BgLine, watch, nullptr, &memo);
        memo.slot_before = before + 32 - h;
        Columns<kFetch>(row, PPUBANK[n ^ 1], 0, h, out, watch, nullptr, &memo);
        std::memcpy(line, BgLine + fine, NES_DISP_WIDTH * sizeof *line);
        return;
    }
    uint16_t *out = Columns<kFetch>(row, PPUBANK[n], h, 31, line, watch, nullptr, &memo);
    memo.slot_before = before + 32 - h;
    if (h) out = Columns<kFetch>(row, PPUBANK[n ^ 1], 0, h - 1, out, watch, nullptr, &memo);
    if (kFetch == Fetch::kLatched)
        Columns<kFetch>(row, PPUBANK[n ^ 1], h, h, BgLine, watch, nullptr, &memo);
}

// Bytes 0-31 at a and b the same.
static inline bool Same32(const uint8_t *a, const uint8_t *b) {
#if defined(__SSE2__)
    const __m128i lo = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i *>(b)));
    const __m128i hi = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a + 16)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + 16)));
    return _mm_movemask_epi8(_mm_and_si128(lo, hi)) == 0xFFFF;
#else
    return std::memcmp(a, b, 32) == 0;
#endif
}

// Whether the line shows the names the replay was worked out for: the same bytes from the same
// first column, wherever they are (a screen of like rows replays one line's work).
static bool ReplayFits(const LatchMemo::Replay &replay, const uint8_t *first, const uint8_t *second,
                       int h) {
    return replay.valid && replay.h == h && Same32(replay.copy[0], first) &&
           Same32(replay.copy[1], second);
}

// The replay of the line's names when every watched tile among them has its report kept (else
// none): which report each slot comes after.
static void MakeReplay(LatchMemo &memo, const uint8_t *first, const uint8_t *second, int h,
                       const uint8_t *watch) {
    LatchMemo::Replay &replay = memo.replay;
    replay.valid = false;
    uint8_t report_of[256] = {};  // tile -> its report's number on the line, 0: none yet
    int count = 0;
    uint8_t after = 0;
    for (int slot = 0; slot < 33; ++slot) {
        const unsigned tile = slot < 32 - h ? first[h + slot] : second[slot - (32 - h)];
        replay.before[slot] = after;
        if (!watch[tile]) continue;
        if (memo.rows[tile] == nullptr) return;
        if (!report_of[tile]) {
            report_of[tile] = static_cast<uint8_t>(++count);
            replay.tiles[count] = static_cast<uint8_t>(tile);
        }
        after = report_of[tile];
    }
    replay.after = after;
    replay.count = count;
    replay.h = h;
    std::memcpy(replay.copy[0], first, 32);
    std::memcpy(replay.copy[1], second, 32);
    replay.valid = true;
}

// The name and attribute bytes of one name row of two tables (`first`'s, then `second`'s), as
// a line kept with what it was drawn from holds them.
struct RowBytes {
    alignas(16) uint8_t names[64];  // 32 of each table
    alignas(16) uint8_t attrs[16];  // 8 of each table
};

static inline void TakeRowBytes(RowBytes &kept, const uint8_t *first, const uint8_t *second,
                                const BgRow &row) {
    std::memcpy(kept.names, first + row.name_offset, 32);
    std::memcpy(kept.names + 32, second + row.name_offset, 32);
    std::memcpy(kept.attrs, first + row.attr_offset, 8);
    std::memcpy(kept.attrs + 8, second + row.attr_offset, 8);
}

#if defined(__SSE2__)
// The row's bytes against `kept` 16 at a time (names 0-15, 16-31, 32-47, 48-63, then the
// attribute bytes), each lane all ones where they are the same.
static inline void CompareRowBytes(const RowBytes &kept, const uint8_t *first,
                                   const uint8_t *second, const BgRow &row, __m128i same[5]) {
    auto eq = [](const uint8_t *a, const uint8_t *b) {
        return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(a)),
                              _mm_load_si128(reinterpret_cast<const __m128i *>(b)));
    };
    const uint8_t *n0 = first + row.name_offset, *n1 = second + row.name_offset;
    same[0] = eq(n0, kept.names);
    same[1] = eq(n0 + 16, kept.names + 16);
    same[2] = eq(n1, kept.names + 32);
    same[3] = eq(n1 + 16, kept.names + 48);
    const __m128i attrs = _mm_unpacklo_epi64(
        _mm_loadl_epi64(reinterpret_cast<const __m128i *>(first + row.attr_offset)),
        _mm_loadl_epi64(reinterpret_cast<const __m128i *>(second + row.attr_offset)));
    same[4] = _mm_cmpeq_epi8(attrs, _mm_load_si128(reinterpret_cast<const __m128i *>(kept.attrs)));
}
#endif

// Whether the row's name and attribute bytes are all those `kept` holds.
static inline bool SameRowBytes(const RowBytes &kept, const uint8_t *first, const uint8_t *second,
                                const BgRow &row) {
#if defined(__SSE2__)
    __m128i same[5];
    CompareRowBytes(kept, first, second, row, same);
    const __m128i all = _mm_and_si128(
        _mm_and_si128(_mm_and_si128(same[0], same[1]), _mm_and_si128(same[2], same[3])), same[4]);
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    return std::memcmp(kept.names, first + row.name_offset, 32) == 0 &&
           std::memcmp(kept.names + 32, second + row.name_offset, 32) == 0 &&
           std::memcmp(kept.attrs, first + row.attr_offset, 8) == 0 &&
           std::memcmp(kept.attrs + 8, second + row.attr_offset, 8) == 0;
#endif
}

// A latch board's replayed lines as last drawn, by name-table pair, name row and fine row, with
// what they were drawn from: a line replayed again from the same rows over the same names,
// attributes, patterns and palettes is copied. Checked against its inputs on every use, so
// nothing in it is saved.
struct ReplayedLine {
    bool valid;
    int n, h, fine, table;    // first table, first column, fine scroll, pattern table
    RowBytes bytes;           // table n's row, then table n ^ 1's
    int count;                // reports on the line
    const uint8_t *base[34];  // the rows the line's start and each report gave
    uint32_t serials[4];      // PatternSerial of the table's slots
    uint32_t palettes;        // BgPaletteSerial
    uint32_t watch_serial;    // MapperPPUWatchSerial: the replay follows the watched tiles
    alignas(16) uint16_t pixels[NES_DISP_WIDTH];
};
static ReplayedLine ReplayedLines[2][32][8];

// Whether `kept` was drawn from what this replayed line would be drawn from.
static bool SameReplay(const ReplayedLine &kept, const BgRow &row, int n, int h, int fine,
                       const LatchMemo &memo) {
    const uint8_t *first = PPUBANK[n], *second = PPUBANK[n ^ 1];
    return kept.valid && kept.n == n && kept.h == h && kept.fine == fine &&
           kept.table == row.table && kept.count == memo.replay.count &&
           kept.palettes == BgPaletteSerial && kept.watch_serial == MapperPPUWatchSerial &&
           std::memcmp(kept.serials, PatternSerial + row.table * 4, sizeof kept.serials) == 0 &&
           SameRowBytes(kept.bytes, first, second, row) &&
           std::memcmp(kept.base, memo.base, (memo.replay.count + 1) * sizeof *kept.base) == 0;
}

static void KeepReplay(ReplayedLine &kept, const BgRow &row, int n, int h, int fine,
                       const LatchMemo &memo, const uint16_t *line) {
    const uint8_t *first = PPUBANK[n], *second = PPUBANK[n ^ 1];
    kept.n = n;
    kept.h = h;
    kept.fine = fine;
    kept.table = row.table;
    kept.count = memo.replay.count;
    kept.palettes = BgPaletteSerial;
    kept.watch_serial = MapperPPUWatchSerial;
    std::memcpy(kept.serials, PatternSerial + row.table * 4, sizeof kept.serials);
    TakeRowBytes(kept.bytes, first, second, row);
    std::memcpy(kept.base, memo.base, (memo.replay.count + 1) * sizeof *kept.base);
    std::memcpy(kept.pixels, line, sizeof kept.pixels);
    kept.valid = true;
}

// A line drawn from its replay: the rows of each report on this line's fine row, and memory
// left to be brought to the last. A replay makes no reports, so a line replayed as before is
// the same pixels.
static void DrawReplayedLine(const BgRow &row, int n, int h, int fine, uint16_t *line,
                             LatchMemo &memo) {
    const LatchMemo::Replay &replay = memo.replay;
    memo.base[0] = memo.line_rows;
    const unsigned fine_offset = row.fine_row * 8;
    for (int k = 1; k <= replay.count; ++k)
        memo.base[k] = memo.report[replay.tiles[k]].flat + fine_offset;
    ReplayedLine &kept = ReplayedLines[(n >> 1) & 1][row.name_offset / 32][row.fine_row];
    if (SameReplay(kept, row, n, h, fine, memo)) {
        std::memcpy(line, kept.pixels, sizeof kept.pixels);
    } else {
        DrawLatchSlots<Fetch::kReplayed>(row, n, h, fine, line, nullptr, memo);
        KeepReplay(kept, row, n, h, fine, memo, line);
    }
    memo.pending = replay.after ? replay.tiles[replay.after] : -1;
}

// A line of a latch board whose slots show a watched tile (a line without one is drawn as if
// no board were watching). Kept out of DrawBackground, whose plain path every other board
// takes.
OMBRIX_NOINLINE static void DrawLatchBoardLine(const BgRow &row, int n, int h, int fine,
                                               uint16_t *line, const uint8_t *watch) {
    LatchMemo &memo = LineLatches[row.table];
    const uint8_t *first = PPUBANK[n] + row.name_offset;
    const uint8_t *second = PPUBANK[n ^ 1] + row.name_offset;
    const bool fits = ReplayFits(memo.replay, first, second, h);
    StartLatchedLine(row.table, row.fine_row);
    // A start that is not flat has no rows to replay from. Starting may have dropped what was
    // kept, the replay with it; other names need their own, which the reports kept so far may
    // already give.
    if (memo.line_rows && !(fits && memo.replay.valid)) MakeReplay(memo, first, second, h, watch);
    if (memo.line_rows && memo.replay.valid) {
        DrawReplayedLine(row, n, h, fine, line, memo);
    } else {
        KeptRowsFor(memo, row.fine_row);
        DrawLatchSlots<Fetch::kLatched>(row, n, h, fine, line, watch, memo);
    }
    EndLatchedLine(memo, row.table);
}

// The background rows as last drawn, by name-table pair, name row and fine row: both tables'
// 32 columns side by side, so a line at any scroll is a 256-pixel window of one (wrapping from
// the second table to the first). A line whose columns hold what their inputs give now is
// copied rather than drawn; columns whose names or attributes changed are drawn again, a
// switched pattern page redraws the columns whose tiles lie on it, and other palettes or
// another pattern table redraw them all. A cache checked against its inputs on every line, so
// nothing in it is saved.
struct DrawnRow {
    uint64_t valid;  // bit c: column c shows what the inputs below give (0-31 the pair's first)
    RowBytes bytes;  // the name and attribute bytes they were drawn from
    const uint8_t *pages[4];  // the pattern table's ChrPage entries
    uint32_t serials[4];      // their PatternSerial
    uint32_t palettes;        // BgPaletteSerial
    int table;                // the background pattern table
    // For a latch board: the columns whose tile it watches, by the names above and the table
    // of watched tiles `watch_for` (null: not worked out for these names) of registration
    // `watch_serial`.
    uint64_t watched;
    const uint8_t *watch_for;
    uint32_t watch_serial;
    alignas(16) uint16_t pixels[64 * 8];
};
// Two rows kept for each: a screen split into parts with other pattern pages (a status bar, as
// a rule) shows the same name rows in both, and each part keeps its own.
struct DrawnPair {
    DrawnRow way[2];
    int last;  // the way the last line used
};
static DrawnPair DrawnRows[2][32][8];

// Bit c set where column c's name or attribute byte differs from what `kept` holds.
static uint64_t ChangedColumns(const RowBytes &kept, const uint8_t *first, const uint8_t *second,
                               const BgRow &row) {
    uint64_t same_names;
    unsigned same_attrs;
#if defined(__SSE2__)
    __m128i same[5];
    CompareRowBytes(kept, first, second, row, same);
    auto bits = [](__m128i v) {
        return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v)));
    };
    same_names = bits(same[0]) | bits(same[1]) << 16 | bits(same[2]) << 32 | bits(same[3]) << 48;
    same_attrs = static_cast<unsigned>(bits(same[4]));
#else
    same_names = same_attrs = 0;
    for (int c = 0; c < 64; ++c) {
        const uint8_t *names = (c < 32 ? first : second) + row.name_offset;
        same_names |= uint64_t{names[c & 31] == kept.names[c]} << c;
    }
    for (int a = 0; a < 16; ++a) {
        const uint8_t *attrs = (a < 8 ? first : second) + row.attr_offset;
        same_attrs |= unsigned{attrs[a & 7] == kept.attrs[a]} << a;
    }
#endif
    uint64_t changed = ~same_names;
    // Attribute byte a covers four columns of its table.
    for (unsigned left = ~same_attrs & 0xFFFF; left; left &= left - 1)
        changed |= uint64_t{0xF} << (__builtin_ctz(left) * 4);
    return changed;
}

// The columns of `drawn` whose tiles lie on the pattern pages in `pages` (bit k: the table's
// page k, tiles 64k to 64k + 63), by the names it holds.
static uint64_t ColumnsOnPages(const DrawnRow &drawn, unsigned pages) {
    uint64_t columns = 0;
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i) {
        const __m128i names =
            _mm_load_si128(reinterpret_cast<const __m128i *>(drawn.bytes.names) + i);
        const __m128i page = _mm_and_si128(_mm_srli_epi16(names, 6), _mm_set1_epi8(3));
        __m128i on = _mm_setzero_si128();
        for (unsigned left = pages; left; left &= left - 1)
            on = _mm_or_si128(
                on, _mm_cmpeq_epi8(page, _mm_set1_epi8(static_cast<char>(__builtin_ctz(left)))));
        columns |= uint64_t{static_cast<unsigned>(_mm_movemask_epi8(on))} << (16 * i);
    }
#else
    for (int c = 0; c < 64; ++c)
        columns |= uint64_t{(pages >> (drawn.bytes.names[c] >> 6)) & 1} << c;
#endif
    return columns;
}

// Bit k set where page k of the line's pattern table is not what `drawn` was drawn from
// (all four for another table or other palettes).
static unsigned StalePages(const DrawnRow &drawn, const BgRow &row) {
    const uint8_t *const *pages = ChrPage + row.table * 4;
    const uint32_t *serials = PatternSerial + row.table * 4;
    if (drawn.table != row.table || drawn.palettes != BgPaletteSerial) return 0xF;
    unsigned stale = 0;
    for (int k = 0; k < 4; ++k)
        if (drawn.pages[k] != pages[k] || drawn.serials[k] != serials[k]) stale |= 1u << k;
    return stale;
}

// The columns of `drawn` not drawn from the patterns and palettes the line uses now, which
// become its sources. Switching one page (an animated bank) leaves the columns on the others.
OMBRIX_NOINLINE static uint64_t NewSources(DrawnRow &drawn, const BgRow &row) {
    const uint8_t *const *pages = ChrPage + row.table * 4;
    const uint32_t *serials = PatternSerial + row.table * 4;
    const unsigned stale = StalePages(drawn, row);
    drawn.table = row.table;
    drawn.palettes = BgPaletteSerial;
    std::memcpy(drawn.pages, pages, sizeof drawn.pages);
    std::memcpy(drawn.serials, serials, sizeof drawn.serials);
    return stale == 0xF ? ~uint64_t{0} : ColumnsOnPages(drawn, stale);
}

// Whether `drawn` was drawn from the patterns and palettes the line uses now: asked on every
// line, and so compared a vector at a time.
static inline bool SameSources(const DrawnRow &drawn, const BgRow &row) {
    const uint8_t *const *pages = ChrPage + row.table * 4;
    const uint32_t *serials = PatternSerial + row.table * 4;
    if (drawn.table != row.table || drawn.palettes != BgPaletteSerial) return false;
#if defined(__SSE2__)
    auto load = [](const void *at) { return _mm_loadu_si128(static_cast<const __m128i *>(at)); };
    const __m128i same =
        _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi32(load(drawn.pages), load(pages)),
                                    _mm_cmpeq_epi32(load(drawn.pages + 2), load(pages + 2))),
                      _mm_cmpeq_epi32(load(drawn.serials), load(serials)));
    return _mm_movemask_epi8(same) == 0xFFFF;
#else
    return std::memcmp(drawn.pages, pages, sizeof drawn.pages) == 0 &&
           std::memcmp(drawn.serials, serials, sizeof drawn.serials) == 0;
#endif
}

// Columns `columns` of `drawn` drawn again from the tables, a run at a time within a table.
static void RedrawColumns(DrawnRow &drawn, const BgRow &row, const uint8_t *const tables[2],
                          uint64_t columns) {
    const uint8_t *rows = FlatRows(row.table, 0);
    while (columns) {
        const int c0 = __builtin_ctzll(columns);
        const uint64_t from = columns >> c0;
        const int run = ~from ? __builtin_ctzll(~from) : 64 - c0;
        const int c1 = std::min(c0 + run - 1, c0 | 31);
        const uint8_t *table = tables[c0 >> 5];
        uint16_t *out = drawn.pixels + c0 * 8;
        if (rows)
            Columns<Fetch::kFlat>(row, table, c0 & 31, c1 & 31, out, nullptr, rows);
        else
            Columns<Fetch::kPaged>(row, table, c0 & 31, c1 & 31, out, nullptr, nullptr);
        columns &= c1 == 63 ? 0 : ~uint64_t{0} << (c1 + 1);
    }
}

// A kept row of a line (its pair's tables at its name row and fine row), with the columns whose
// names or attributes changed since they were drawn marked to be drawn again.
static inline DrawnRow &WithNames(DrawnRow &drawn, const BgRow &row, int n) {
    const int pair = (n >> 1) & 1;
    const uint8_t *const first = PPUBANK[8 + 2 * pair], *const second = PPUBANK[9 + 2 * pair];
    // Most lines find every byte as it was: one test for all before the columns are told apart.
    if (SameRowBytes(drawn.bytes, first, second, row)) return drawn;
    // The names first: the pages a column's tile lies on are those of its name now.
    if (const uint64_t changed = ChangedColumns(drawn.bytes, first, second, row)) {
        drawn.valid &= ~changed;
        drawn.watch_for = nullptr;
        TakeRowBytes(drawn.bytes, first, second, row);
    }
    return drawn;
}

// The first column of a line in its kept row: h of table n, the pair's first or second.
static inline int StartColumn(int n, int h) { return (n & 1) * 32 + h; }

// Whether any of the line's 33 slots shows a tile of `watch`, a latch board's table (which
// stays as registered): worked out once per kept row and names, not on every line.
static bool LatchTilesShown(DrawnRow &drawn, const uint8_t *watch, int n, int h) {
    if (drawn.watch_for != watch || drawn.watch_serial != MapperPPUWatchSerial) {
        uint64_t watched = 0;
        for (int c = 0; c < 64; ++c) watched |= uint64_t{watch[drawn.bytes.names[c]] != 0} << c;
        drawn.watched = watched;
        drawn.watch_for = watch;
        drawn.watch_serial = MapperPPUWatchSerial;
    }
    return (drawn.watched & std::rotl(uint64_t{0x1FFFFFFFF}, StartColumn(n, h))) != 0;
}

// A line on the plain path from its kept row: the 32 columns from column h of table n (33
// with fine scroll) drawn where they do not hold, then copied.
static void ShowRow(DrawnRow &drawn, bool same_sources, const BgRow &row, int n, int h, int fine,
                    uint16_t *line) {
    const int pair = (n >> 1) & 1;
    const uint8_t *const tables[2] = {PPUBANK[8 + 2 * pair], PPUBANK[9 + 2 * pair]};
    if (!same_sources) drawn.valid &= ~NewSources(drawn, row);
    const int start = StartColumn(n, h);
    const uint64_t shown = fine ? 0x1FFFFFFFFull : 0xFFFFFFFFull;
    const uint64_t needed = std::rotl(shown, start) & ~drawn.valid;
    if (needed) {
        RedrawColumns(drawn, row, tables, needed);
        drawn.valid |= needed;
    }
    const int from = start * 8 + fine;
    const int first = std::min(NES_DISP_WIDTH, 64 * 8 - from);
    std::memcpy(line, drawn.pixels + from, first * sizeof *line);
    if (first < NES_DISP_WIDTH)
        std::memcpy(line + first, drawn.pixels, (NES_DISP_WIDTH - first) * sizeof *line);
}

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

    ReportedRow row;
    row.name_offset = r * 32;
    row.attr_offset = 0x3C0 + (r >> 2) * 8;
    row.attr_shift_row = (r & 2) << 1;
    row.fine_row = static_cast<unsigned>(f);
    row.table = TableOf(PPU_BG_Base);
    row.palettes = CurrentPalettes();
    row.pal_table = nullptr;
    row.pal = &row.palettes[0];

    const int fine = PPU_Scr_H_Bit;
    const int h = PPU_Scr_H_Byte;
    const uint8_t *watch = MapperPPU == Map0_PPU ? nullptr : WatchedTiles(row.table);
    if (MapperPPU != Map0_PPU && watch == nullptr) {
        DrawSlotsReported(row, n, h, line, fine);
    } else if (watch != nullptr && MapperPPULatch == nullptr && AnyWatched(row, n, h, watch)) {
        // Every slot is drawn, the 33rd too, so that each watched tile is reported.
        uint16_t *out = Columns<Fetch::kWatched>(row, PPUBANK[n], h, 31, BgLine, watch, nullptr);
        Columns<Fetch::kWatched>(row, PPUBANK[n ^ 1], 0, h, out, watch, nullptr);
        std::memcpy(line, BgLine + fine, NES_DISP_WIDTH * sizeof *line);
    } else {
        // A latch board's line without its tiles is drawn as if no board were watching; the
        // tiles a line shows are known from the names of either way.
        DrawnPair &kept = DrawnRows[(n >> 1) & 1][r][row.fine_row];
        DrawnRow *drawn = &WithNames(kept.way[kept.last], row, n);
        if (watch != nullptr && MapperPPULatch != nullptr && LatchTilesShown(*drawn, watch, n, h)) {
            DrawLatchBoardLine(row, n, h, fine, line, watch);
        } else {
            // The way drawn from the sources in place now; else the other, used longer ago
            // (the way the other part of a split screen keeps), drawn again where they changed.
            bool same_sources = SameSources(*drawn, row);
            if (!same_sources) {
                kept.last ^= 1;
                drawn = &WithNames(kept.way[kept.last], row, n);
                same_sources = SameSources(*drawn, row);
            }
            ShowRow(*drawn, same_sources, row, n, h, fine, line);
        }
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
// bit g of *groups is set for each 8-pixel group g (0-32, 32 being the room past X = 255) a
// sprite touches. The lists hold the highest-numbered sprite first, so sprite 0 is drawn last
// and wins.
static int EvaluateSprites(int y, uint64_t *groups) {
    const unsigned height = PPU_SP_Height;
    const int count = SpriteLineCount[y];
    if (!count) return 0;
    const BgPalette *palettes = CurrentPalettes() + 4;
    const int sp_table = TableOf(PPU_SP_Base);
    uint64_t touched = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t *spr = SPRRAM + SpriteLineList[y][i] * 4;
        unsigned row = static_cast<unsigned>(y - (spr[0] + 1));
        const uint8_t tile = spr[1], attr = spr[2];
        const int x = spr[3];
        if (attr & 0x80) row = height - 1 - row;
        const uint8_t *pat =
            height == 16 ? TileRow(tile & 1, tile & 0xFE, row) : TileRow(sp_table, tile, row);
        PutSpriteRow(x, SpriteRow(pat, attr & 0x40), palettes[attr & 3],
                     (attr & 0x20) ? SPRITE_BEHIND : SPRITE_FRONT);
        touched |= uint64_t{1} << (x >> 3) | uint64_t{1} << ((x + 7) >> 3);
    }
    *groups = touched;
    return count;
}

static void DrawSprites(uint16_t *line, int y) {
    PPU_R2 &= static_cast<uint8_t>(~PPU_R2_MAX_SP);
    RefreshSpriteLists();
    uint64_t groups = 0;
    const int count = EvaluateSprites(y, &groups);
    // Only the groups sprites touched are composited and cleared: sprites are few and far
    // between on most lines. Group 32 lies past the line and is only cleared.
    for (uint64_t left = groups; left; left &= left - 1) {
        const int x = __builtin_ctzll(left) * 8;
        if (x < NES_DISP_WIDTH) Composite8(line, x);
        std::fill(SpriteFlag + x, SpriteFlag + x + 8, SPRITE_NONE);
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
    for (int i = 0; i < height; ++i) {
        const unsigned r = static_cast<unsigned>((attr & 0x80) ? height - 1 - i : i);
        const uint8_t *row = height == 16 ? TileRow(tile & 1, tile & 0xFE, r)
                                          : TileRow(TableOf(PPU_SP_Base), tile, r);
        uint64_t bits;
        std::memcpy(&bits, row, 8);
        if (bits) {
            SpriteJustHit = y + 1 + i;
            return;
        }
    }
}

}  // namespace ombrix
