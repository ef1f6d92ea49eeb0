// The scanline renderer: decoded pattern cache, background and sprites, sprite-0 hit line.
#include "ppu/ppu.h"
#include "core/state.h"
#include "mapper/mapper.h"
#include <array>
#include <cstring>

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

// Writes pixels from..to-1 of one decoded tile row through a four-entry palette.
static inline uint16_t *PutTileRow(uint16_t *out, const uint8_t *row, const uint16_t *pal,
                                   int from, int to) {
    for (int c = from; c < to; ++c) *out++ = pal[row[c]];
    return out;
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

    const int fine = PPU_Scr_H_Bit;
    const int attr_shift_row = (r & 2) << 1;
    uint16_t *out = line;
    int x = PPU_Scr_H_Byte;
    int nt = n;
    for (int slot = 0; slot < 33; ++slot, ++x) {
        if (x == 32) {
            x = 0;
            nt = n ^ 1;
        }
        // Boards with pattern latches switch banks from MapperPPU, so nothing is cached
        // across slots.
        const uint8_t *table = PPUBANK[nt];
        uint8_t tile = table[r * 32 + x];
        uint8_t attr = table[0x3C0 + (r >> 2) * 8 + (x >> 2)];
        const uint16_t *pal = PalTable + ((attr >> ((x & 2) + attr_shift_row)) & 3) * 4;
        const uint8_t *row = PPU_BG_Base + tile * 64 + f * 8;
        if (slot != 0 && slot != 32) {
            for (int c = 0; c < 8; ++c) out[c] = pal[row[c]];
            out += 8;
        } else {
            out = PutTileRow(out, row, pal, slot == 0 ? fine : 0, slot == 32 ? fine : 8);
        }
        MapperPPU(static_cast<uint16_t>((row - ChrBuf) / 4));
    }

    if (!(PPU_R1 & 0x02)) std::memset(line, 0, 8 * sizeof *line);
    if (PPU_UpDown_Clip && (y < 8 || y > 232)) std::memset(line, 0, 256 * sizeof *line);
}

// Fills buf (indexed by screen X, 8 spare bytes at the right) with the sprite pixels of line y
// and returns how many sprites cover the line. Sprite 0 is drawn last, so it wins.
static int EvaluateSprites(uint8_t *buf, int y) {
    const unsigned height = PPU_SP_Height;
    int count = 0;
    for (int s = 63; s >= 0; --s) {
        const uint8_t *spr = SPRRAM + s * 4;
        unsigned row = static_cast<unsigned>(y - (spr[0] + 1));
        if (row >= height) continue;
        ++count;
        uint8_t tile = spr[1], attr = spr[2];
        if (attr & 0x80) row = height - 1 - row;
        const uint8_t *pat = height == 16
            ? ChrBuf + (tile & 1) * 0x4000 + (tile & 0xFE) * 64 + row * 8
            : PPU_SP_Base + tile * 64 + row * 8;
        uint8_t tag = static_cast<uint8_t>(((attr ^ 0x20) & 0x23) << 2);
        uint8_t *dst = buf + spr[3];
        if (attr & 0x40) {
            for (int k = 0; k < 8; ++k)
                if (pat[7 - k]) dst[k] = static_cast<uint8_t>(tag | pat[7 - k]);
        } else {
            for (int k = 0; k < 8; ++k)
                if (pat[k]) dst[k] = static_cast<uint8_t>(tag | pat[k]);
        }
    }
    return count;
}

static void DrawSprites(uint16_t *line, int y) {
    uint8_t buf[263];
    std::memset(buf, 0, sizeof buf);
    PPU_R2 &= static_cast<uint8_t>(~0x20);
    int count = EvaluateSprites(buf, y);
    // Most of a line has no sprite pixel: eight empty buffer bytes are skipped at once.
    for (int x0 = 0; count && x0 < 256; x0 += 8) {
        uint64_t group;
        std::memcpy(&group, buf + x0, 8);
        if (!group) continue;
        for (int x = x0; x < x0 + 8; ++x) {
            uint8_t b = buf[x];
            if (b && ((b & 0x80) || (line[x] & 0x8000))) line[x] = PalTable[16 + (b & 0x0F)];
        }
    }
    if (!(PPU_R1 & 0x04)) std::memset(line, 0, 8 * sizeof *line);
    if (count >= 8) PPU_R2 |= 0x20;
}

void Ombrix_DrawLine() {
    const int y = PPU_Scanline;
    // Only the 240 lines of the frame exist in WorkFrame.
    if (y >= NES_DISP_HEIGHT) return;
    uint16_t *line = WorkFrame + y * NES_DISP_WIDTH;

    MapperRenderScreen(1);
    if (PPU_R1 & 0x08)
        DrawBackground(line, y);
    else
        std::memset(line, 0, NES_DISP_WIDTH * sizeof *line);
    MapperRenderScreen(0);
    if (PPU_R1 & 0x10) DrawSprites(line, y);
}

// The loop sets the hit flag on the first line where sprite 0 has an opaque pixel; where it
// lies horizontally and what the background holds there are not considered.
void Ombrix_GetSprHitY() {
    const int y = SPRRAM[0];
    const uint8_t tile = SPRRAM[1], attr = SPRRAM[2];
    const int height = PPU_SP_Height;
    SpriteJustHit = 241;
    if (y == 0 || y >= 240) return;
    const uint8_t *pat = height == 16 ? ChrBuf + (tile & 1) * 0x4000 + (tile & 0xFE) * 64
                                      : PPU_SP_Base + tile * 64;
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
