// The background's tile loop, shared by the renderer's colour paths (each its own file).
#pragma once
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include <cstddef>
#include <cstdint>

namespace ombrix {

#if defined(__GNUC__)
#define OMBRIX_INLINE __attribute__((always_inline))
#define OMBRIX_NOINLINE __attribute__((noinline))
#else
#define OMBRIX_INLINE
#define OMBRIX_NOINLINE
#endif

// What every slot of one line shares: its row in the name tables and in the patterns.
struct BgRow {
    int name_offset;     // r * 32
    int attr_offset;     // 0x3C0 + (r >> 2) * 8
    int attr_shift_row;  // 0 or 4: the lower half of the attribute byte's quadrants
    unsigned fine_row;   // f
    int table;           // background pattern table: 0 ($0000) or 1 ($1000)
};

// How DrawColumns finds a tile's row: `flat` from one base (the table's four pages lie one
// after another, as 4 KB banks and ChrBuf do), else through ChrPage per tile; kWatched and
// kLatched report the board's watched tiles, each time or through the line's LatchMemo;
// kReplayed draws each slot from the rows of the report before it, as LatchMemo::Replay says.
enum class Fetch { kFlat, kPaged, kWatched, kLatched, kReplayed };

// What a latch board's reports (WatchedLatch) left on one pattern table, by tile, while the
// bytes they depend on stay as they were: a later fetch of the tile draws from the rows it
// left and memory is brought to it once, when it next matters, instead of the board being told
// of every fetch.
struct LatchMemo {
    // The line's fine row after a report of the tile (its flat base + f * 8); null: nothing
    // kept for it. Apart from the rest, as the tile loop reads it for every latch tile.
    const uint8_t *rows[256];
    int pending;  // tile whose report the line shows but memory does not yet (-1: none)
    const uint8_t *line_rows;  // the line's fine row as the line shows it now (null: not flat)
    unsigned fine_row;         // the fine row `rows` are for
    struct Report {
        const uint8_t *flat;    // FlatRows(table, 0) after it
        const uint8_t *chr[4];  // the table's ChrPage entries after it
        uint8_t *bank[4];       // its PPUBANK entries
        uint32_t state;         // the board's bytes for the table
    };
    Report report[256];
    uint8_t kept[256];  // the tiles with a report kept, kept_count of them
    int kept_count;
    // Memory as the last line drawn through the memo left it; a line starting from anything
    // else (a CPU write between the lines, a loaded state, another board) drops what was kept.
    bool ended;
    uint32_t serial;  // MapperPPUWatchSerial
    uint8_t *bank_end[8];
    const uint8_t *chr_end[8];
    uint32_t state_end;
    // The last line whose watched tiles all had their reports kept, worked out slot by slot: a
    // line of the same names (the rest of its tile row, as a rule) is drawn from it without
    // looking at its tiles. Valid while what is kept stays.
    struct Replay {
        bool valid;
        int h;                // its first column
        uint8_t copy[2][32];  // what the name rows of its two tables held
        uint8_t before[33];   // per slot: the report it is drawn after (0: the line's start)
        uint8_t after;        // the report the line ends after (0: none)
        uint8_t tiles[34];    // report k is of tile tiles[k] (k = 1 ... count)
        int count;
    } replay;
    const uint8_t *base[34];     // kReplayed: the line's rows for the line's start and each report
    const uint8_t *slot_before;  // kReplayed: `before` from the first slot DrawColumns draws
};

// Needs the memo of the line being drawn and a watched tile it keeps nothing for: reports the
// tile's row to the board and keeps what the report left when it can be put back later.
// Returns FlatRows of the row's table after the report.
const uint8_t *ReportLatchedTile(LatchMemo &memo, const BgRow &row, unsigned tile);

// The functions have internal linkage: the file that draws with byte shuffles is compiled for
// a newer processor than the rest, and none of its copies may stand in for another's.
namespace {

// Tile t of pattern table `table` (0: $0000, 1: $1000), row `row` (0-7, or 0-15 for the
// upper tile of an 8x16 pair, whose lower tile is the next on the same page).
inline const uint8_t *TileRow(int table, unsigned tile, unsigned row) {
    return ChrPage[table * 4 + (tile >> 6)] + (tile & 63) * 64 + row * 8;
}

// The address the board is told of for a tile row: table base + tile * 16 + 2 * f.
inline uint16_t PatternAddress(const BgRow &row, unsigned tile) {
    return static_cast<uint16_t>(row.table * 0x1000 + tile * 16 + 2 * row.fine_row);
}

// The rows of fine row f of pattern table `table` from one base when its four pages lie one
// after another, else null.
inline const uint8_t *FlatRows(int table, unsigned f) {
    const uint8_t *const *pages = ChrPage + table * 4;
    if (pages[1] != pages[0] + 4096 || pages[2] != pages[0] + 8192 || pages[3] != pages[0] + 12288)
        return nullptr;
    return pages[0] + f * 8;
}

// Columns x0..x1 of one name table, four columns per attribute lookup, in the colours of
// `palettes` (the four background palettes in the form `Colour::Load` takes, which makes what
// `Colour::Put` draws with). With `watch`
// (the tiles of this pattern table the board acts on), a slot of such a tile is reported once
// its pixels are drawn, and the slots after it see the pages the board switched to: the
// pattern pages are looked up again for every tile. Nothing else can change during the line
// (the board has declared that reports of other tiles change nothing, and those of its own
// tiles only its pattern pages), so the name table and attributes are read straight. kLatched
// draws a tile whose report `memo` keeps from the rows it left, without making the report.
template <class Colour, Fetch kFetch>
uint16_t *DrawColumns(const BgRow &row, const typename Colour::Palette *palettes,
                      const uint8_t *table, int x0, int x1, uint16_t *out, const uint8_t *watch,
                      const uint8_t *flat, LatchMemo *memo) {
    constexpr bool kReports = kFetch == Fetch::kWatched || kFetch == Fetch::kLatched;
    const uint8_t *names = table + row.name_offset;
    const uint8_t *attrs = table + row.attr_offset;
    auto palette = [&](int x) OMBRIX_INLINE -> const typename Colour::Palette & {
        return palettes[(attrs[x >> 2] >> ((x & 2) + row.attr_shift_row)) & 3];
    };
    // With reports the pages may move at each watched tile, and the flat base with them.
    // A latched line's memory may lag behind what it shows: the memo has its rows.
    int pending = kFetch == Fetch::kLatched ? memo->pending : -1;
    const uint8_t *flat_rows = kFetch == Fetch::kFlat      ? flat + row.fine_row * 8
                               : kFetch == Fetch::kWatched ? FlatRows(row.table, row.fine_row)
                               : kFetch == Fetch::kLatched ? memo->line_rows
                                                           : nullptr;
    const uint8_t *const before = kFetch == Fetch::kReplayed ? memo->slot_before : nullptr;
    // Inlined by hand where the compiler allows: a call per tile costs more than the tile.
    auto put = [&](int x, const auto &pal, uint16_t *at) OMBRIX_INLINE {
        const size_t tile = names[x];
        const uint8_t *pattern =
            kFetch == Fetch::kFlat       ? flat_rows + tile * 64
            : kFetch == Fetch::kReplayed ? memo->base[before[x - x0]] + tile * 64
            : kReports && flat_rows      ? flat_rows + tile * 64
                                    : TileRow(row.table, static_cast<unsigned>(tile), row.fine_row);
        Colour::Put(at, pattern, pal);
        if (kFetch == Fetch::kWatched && watch[tile]) {
            MapperPPU(PatternAddress(row, static_cast<unsigned>(tile)));
            flat_rows = FlatRows(row.table, row.fine_row);
        }
        if (kFetch == Fetch::kLatched && watch[tile]) {
            if (const uint8_t *kept = memo->rows[tile]) {
                flat_rows = kept;
                pending = static_cast<int>(tile);
            } else {
                flat_rows = ReportLatchedTile(*memo, row, static_cast<unsigned>(tile));
                pending = -1;
            }
        }
    };
    // Single columns up to a group of four (one attribute byte), whole groups with the byte
    // read once for both its pairs, then the columns left.
    int x = x0;
    for (; x <= x1 && (x & 3); ++x, out += 8) put(x, Colour::Load(palette(x)), out);
    for (; x + 3 <= x1; x += 4, out += 32) {
        const unsigned quads = attrs[x >> 2] >> row.attr_shift_row;
        // Held in registers: the stores to the line could alias the palettes' bytes.
        const auto left = Colour::Load(palettes[quads & 3]);
        const auto right = Colour::Load(palettes[(quads >> 2) & 3]);
        put(x, left, out);
        put(x + 1, left, out + 8);
        put(x + 2, right, out + 16);
        put(x + 3, right, out + 24);
    }
    for (; x <= x1; ++x, out += 8) put(x, Colour::Load(palette(x)), out);
    if (kFetch == Fetch::kLatched) {
        memo->pending = pending;
        memo->line_rows = flat_rows;
    }
    return out;
}

}  // namespace

// The four background palettes as byte-shuffle tables: bytes 0-3 the low bytes of colours
// 0-3, bytes 4-7 their high bytes.
using ShufflePalette = uint8_t[16];

// Whether this build has the byte-shuffle columns (an x86 build with a compiler that can
// target SSSE3); the processor must still be asked.
bool ShuffleColumnsBuilt();
// Needs ShuffleColumnsBuilt() and a processor with SSSE3; draws as DrawColumns does, in kFlat,
// kPaged or kWatched.
uint16_t *ShuffleColumns(Fetch fetch, const BgRow &row, const ShufflePalette *palettes,
                         const uint8_t *table, int x0, int x1, uint16_t *out, const uint8_t *watch,
                         const uint8_t *flat);
// The same in kLatched or kReplayed, apart so that the plain lines' calls stay as they were.
uint16_t *ShuffleLatchColumns(Fetch fetch, const BgRow &row, const ShufflePalette *palettes,
                              const uint8_t *table, int x0, int x1, uint16_t *out,
                              const uint8_t *watch, LatchMemo *memo);

}  // namespace ombrix
