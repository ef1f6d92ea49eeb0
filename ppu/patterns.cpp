// The decoded pattern cache: pattern ROM decoded once per image, pattern RAM page by page.
#include "ppu/ppu.h"
#include "core/state.h"
#include <array>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ombrix {

uint8_t *pbyPrevBank[8];
uint32_t PatternSerial[8];
// Until the first refresh every page shows its part of ChrBuf, as before any decoding.
const uint8_t *ChrPage[8] = {ChrBuf,          ChrBuf + 0x1000, ChrBuf + 0x2000, ChrBuf + 0x3000,
                             ChrBuf + 0x4000, ChrBuf + 0x5000, ChrBuf + 0x6000, ChrBuf + 0x7000};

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

// Decodes `tiles` tiles of 16 plane bytes into 64 colour numbers each.
static void DecodeTiles(const uint8_t *src, uint8_t *dst, size_t tiles) {
    for (size_t t = 0; t < tiles; ++t, src += 16) {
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

// The whole pattern ROM decoded once, so a bank switch onto it only moves a pointer. It is a
// copy the host makes of the image and never saved: it is made again whenever the image it
// came from is not the one loaded, or pattern ROM may have been written since (boards that let
// the game write it run with byVramWriteEnable set, and then slots decode into ChrBuf instead).
static std::vector<uint8_t> RomChr;
static const uint8_t *RomChrFrom;
static size_t RomChrSize;
static bool RomChrTrusted;
// RomChrFrom while the copy is trusted, complete and not empty, else null: the one test of the
// fast path (which the boards make too, see Board_PatternRomCurrent).
const uint8_t *RomChrReady;
const uint8_t *RomChrDecoded;
uint32_t RomChrPages;

static size_t PatternRomSize() { return VROM ? VROM_Size8K * size_t{0x2000} : 0; }

void Ombrix_PatternsChanged() {
    for (uint32_t &serial : PatternSerial) ++serial;
}

// Pages still showing the copy about to be dropped keep their tiles in ChrBuf, so whatever is
// drawn before the next refresh is what was drawn before.
static void ReleaseRomChr() {
    const uintptr_t from = reinterpret_cast<uintptr_t>(RomChr.data());
    for (int p = 0; p < 8; ++p) {
        if (reinterpret_cast<uintptr_t>(ChrPage[p]) - from >= RomChr.size()) continue;
        std::memcpy(ChrBuf + p * 4096, ChrPage[p], 4096);
        ChrPage[p] = ChrBuf + p * 4096;
    }
}

void Ombrix_DecodePatternRom() {
    // A new copy may take the old one's addresses with other tiles in them.
    Ombrix_PatternsChanged();
    if (!RomChr.empty()) ReleaseRomChr();
    RomChrSize = PatternRomSize();
    RomChrFrom = VROM;
    RomChr.assign(RomChrSize * 4, 0);
    RomChr.shrink_to_fit();
    if (RomChrSize) DecodeTiles(VROM, RomChr.data(), RomChrSize / 16);
    RomChrTrusted = true;
    RomChrReady = RomChrSize ? VROM : nullptr;
    RomChrDecoded = RomChr.data();
    RomChrPages = static_cast<uint32_t>(RomChrSize / 0x400);
}

// The decoded copy of the 1 KB page at src when it is a page of the read-only pattern ROM
// that starts on a tile, else null. `refresh` decodes the page again first (its slot was
// marked changed: a test or tool may have changed the ROM bytes themselves).
static const uint8_t *DecodedRomPage(const uint8_t *src, bool refresh) {
    const size_t size = PatternRomSize();
    if (!size || byVramWriteEnable) return nullptr;
    const uintptr_t off = reinterpret_cast<uintptr_t>(src) - reinterpret_cast<uintptr_t>(VROM);
    if (off >= size || size - off < 0x400 || (off & 15)) return nullptr;
    if (!RomChrTrusted || RomChrFrom != VROM || RomChrSize != size) {
        Ombrix_DecodePatternRom();
    } else if (refresh) {
        DecodeTiles(src, RomChr.data() + off * 4, 64);
        Ombrix_PatternsChanged();  // any slot may show the page
    }
    return RomChr.data() + off * 4;
}

static void ResolvePage(int p, bool refresh) {
    const uint8_t *decoded = DecodedRomPage(PPUBANK[p], refresh);
    if (decoded) {
        ChrPage[p] = decoded;
        return;
    }
    // Pattern RAM and board memories: decoded into the slot's own page of ChrBuf.
    uint8_t *dst = ChrBuf + p * 4096;
    DecodeTiles(PPUBANK[p], dst, 64);
    ChrPage[p] = dst;
    ++PatternSerial[p];
}

// The slow path of a refresh: any page marked, pattern RAM, writable or changed pattern ROM.
static void RefreshPages() {
    // While pattern ROM is writable nothing decoded from it earlier can be trusted later.
    if (byVramWriteEnable) {
        RomChrTrusted = false;
        RomChrReady = nullptr;
    }
    for (int p = 0; p < 8; ++p) {
        const bool marked = ChrBufUpdate & (1 << p);
        if (PPUBANK[p] != pbyPrevBank[p] || marked) {
            ResolvePage(p, marked);
            pbyPrevBank[p] = PPUBANK[p];
        }
    }
    ChrBufUpdate = 0;
}

// Bit 2p set where PPUBANK[p] differs from pbyPrevBank[p], every odd bit clear.
static inline unsigned ChangedSlotBits() {
#if defined(__SSE2__)
    // Four compares of two pointers each: a pointer is unchanged when both its halves are.
    auto same = [](int i) {
        const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i *>(PPUBANK + 2 * i));
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pbyPrevBank + 2 * i));
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(now, was))));
    };
    const unsigned differ = ~(same(0) | same(1) << 4 | same(2) << 8 | same(3) << 12) & 0xFFFF;
    return (differ | differ >> 1) & 0x5555;
#else
    unsigned changed = 0;
    for (int p = 0; p < 8; ++p) changed |= PPUBANK[p] != pbyPrevBank[p] ? 1u << (2 * p) : 0;
    return changed;
#endif
}

// Boards call this after every bank switch, thousands of times a frame in some games, so the
// common case (nothing marked, the read-only pattern ROM decoded and current, every changed
// slot on a page of it) only moves pointers.
void Ombrix_SetupChr() {
    // The decoded copy was made from this VROM (a new image makes it again at load) and its
    // size bounds every page taken from it.
    if ((ChrBufUpdate | byVramWriteEnable) || VROM != RomChrReady || VROM == nullptr)
        return RefreshPages();
    for (unsigned changed = ChangedSlotBits(); changed; changed &= changed - 1) {
        const int p = __builtin_ctz(changed) >> 1;
        uint8_t *const bank = PPUBANK[p];
        const uint8_t *const decoded = Ombrix_DecodedRomPage(bank);
        if (decoded == nullptr) return RefreshPages();
        ChrPage[p] = decoded;
        pbyPrevBank[p] = bank;
    }
}

}  // namespace ombrix
