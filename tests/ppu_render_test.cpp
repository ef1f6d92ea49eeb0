// Scanline renderer: pattern cache, background scroll, board hooks, sprites, hit prediction.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <vector>
#include "core/state.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"

using namespace ombrix;

namespace {

// ---- An independent model of the picture, computed from the raw picture memory ----------
// The background is treated as a 512 x 480 plane of four tables; a pixel's colour comes
// straight from the two plane bytes, never from the decoded cache.

uint8_t PictureByte(int a) { return PPUBANK[(a >> 10) & 15][a & 0x3FF]; }

int PlanePixel(int pattern_addr, int column) {
    int bit = 7 - column;
    return ((PictureByte(pattern_addr) >> bit) & 1) |
           (((PictureByte(pattern_addr + 8) >> bit) & 1) << 1);
}

uint16_t RefBackground(int x, int y) {
    int sx = PPU_Scr_H_Byte * 8 + PPU_Scr_H_Bit + x;
    int sy = PPU_Scr_V_Byte * 8 + PPU_Scr_V_Bit + y;
    int tx = (PPU_NameTableBank - 8) & 1, ty = ((PPU_NameTableBank - 8) >> 1) & 1;
    if (sx >= 256) sx -= 256, tx ^= 1;
    if (sy >= 240) sy -= 240, ty ^= 1;
    const int table = 0x2000 + (ty * 2 + tx) * 0x400;
    const int col = sx / 8, row = sy / 8;
    int tile = PictureByte(table + row * 32 + col);
    int attr = PictureByte(table + 0x3C0 + (row / 4) * 8 + col / 4);
    int quadrant = ((row % 4) / 2) * 2 + (col % 4) / 2;
    int palette = (attr >> (quadrant * 2)) & 3;
    int base = (PPU_R0 & 0x10) ? 0x1000 : 0;
    return PalTable[palette * 4 + PlanePixel(base + tile * 16 + sy % 8, sx % 8)];
}

// The sprite pixel shown at (x, y): the lowest-numbered sprite with an opaque pixel there.
struct RefSprite {
    bool any = false, front = false;
    int palette = 0, colour = 0;
};

RefSprite RefSpriteAt(int x, int y) {
    const int height = (PPU_R0 & 0x20) ? 16 : 8;
    for (int s = 0; s < 64; ++s) {
        const uint8_t *spr = SPRRAM + s * 4;
        int row = y - spr[0] - 1, col = x - spr[3];
        if (row < 0 || row >= height || col < 0 || col >= 8) continue;
        if (spr[2] & 0x80) row = height - 1 - row;
        if (spr[2] & 0x40) col = 7 - col;
        int addr;
        if (height == 8)
            addr = ((PPU_R0 & 0x08) ? 0x1000 : 0) + spr[1] * 16 + row;
        else
            addr = (spr[1] & 1) * 0x1000 + (spr[1] & 0xFE) * 16 + (row / 8) * 16 + row % 8;
        int colour = PlanePixel(addr, col);
        if (colour == 0) continue;
        return {true, !(spr[2] & 0x20), spr[2] & 3, colour};
    }
    return {};
}

std::vector<uint16_t> RefLine(int y) {
    std::vector<uint16_t> line(256, 0);
    const bool bg = PPU_R1 & 0x08, sp = PPU_R1 & 0x10;
    for (int x = 0; x < 256; ++x) {
        uint16_t pixel = 0;
        bool bg_visible =
            bg && (x >= 8 || (PPU_R1 & 0x02)) && !(PPU_UpDown_Clip && (y < 8 || y > 232));
        if (bg_visible) pixel = RefBackground(x, y);
        if (sp) {
            RefSprite s = RefSpriteAt(x, y);
            if (s.any && (s.front || (pixel & 0x8000)))
                pixel = PalTable[16 + s.palette * 4 + s.colour];
            if (x < 8 && !(PPU_R1 & 0x04)) pixel = 0;
        }
        line[x] = pixel;
    }
    return line;
}

std::vector<uint16_t> Drawn(int y) {
    return std::vector<uint16_t>(WorkFrame + y * 256, WorkFrame + y * 256 + 256);
}

// ---- Fixture --------------------------------------------------------------------------

std::vector<int> g_calls;    // -1: RenderScreen(1), -2: RenderScreen(0), else MapperPPU's argument
int g_check_line, g_fine;    // the line being drawn and its fine scroll
std::vector<int> g_missing;  // slots whose MapperPPU call came before their pixels
void RecordPPU(uint16_t a) { g_calls.push_back(a); }
void RecordRender(uint8_t mode) { g_calls.push_back(mode ? -1 : -2); }

class PpuRender : public ::testing::Test {
protected:
    void SetUp() override {
        Headless_InitPalette();
        NesHeader = {};
        ROM_Mirroring = 0;
        std::memset(PalTable, 0, sizeof PalTable);
        ChrBufUpdate = 0xFF;
        Ombrix_SetupPPU();
        Ombrix_Mirroring(4);  // four distinct tables, so a wrong table shows
        Mapper_InstallDefaults();
        g_calls.clear();
        // Distinct values everywhere, the backdrop marked.
        for (int i = 0; i < 32; ++i) PalTable[i] = static_cast<uint16_t>(0x100 + i);
        for (int i = 0; i < 32; i += 4) PalTable[i] = 0x800F;
        std::memset(WorkFrame, 0xEE, sizeof WorkFrame);
    }
    void TearDown() override {
        Mapper_InstallDefaults();
        std::memset(PalTable, 0, sizeof PalTable);
    }

    static void Control(uint8_t r0, uint8_t r1) {
        PPU_WriteRegister(0x2000, r0);
        PPU_R1 = r1;
    }
    static void Scroll(int h, int v) {
        PPU_Scr_H = PPU_Scr_H_Next = static_cast<uint8_t>(h);
        PPU_Scr_H_Byte = static_cast<uint8_t>(h >> 3);
        PPU_Scr_H_Bit = static_cast<uint8_t>(h & 7);
        PPU_Scr_V = static_cast<uint8_t>(v);
        PPU_Scr_V_Byte = static_cast<uint8_t>(v >> 3);
        PPU_Scr_V_Bit = static_cast<uint8_t>(v & 7);
    }
    // Plane bytes of one tile row at a pattern address.
    static void SetRow(int addr, uint8_t lo, uint8_t hi) {
        PPUBANK[addr >> 10][addr & 0x3FF] = lo;
        PPUBANK[(addr + 8) >> 10][(addr + 8) & 0x3FF] = hi;
    }
    static void FillRandom(uint32_t seed) {
        std::mt19937 rng(seed);
        for (int i = 0; i < 0x3000; ++i) PPURAM[i] = static_cast<uint8_t>(rng());
        for (int i = 0; i < 256; ++i) SPRRAM[i] = static_cast<uint8_t>(rng());
        ChrBufUpdate = 0xFF;
        Ombrix_SetupChr();
    }
    static void Draw(int y) {
        PPU_Scanline = static_cast<uint16_t>(y);
        Ombrix_DrawLine();
    }
    static void DrawFrame() {
        for (int y = 0; y < 240; ++y) Draw(y);
    }
    static void ExpectFrameMatchesReference() {
        for (int y = 0; y < 240; ++y) ASSERT_EQ(Drawn(y), RefLine(y)) << "line " << y;
    }
    static void Sprite(int s, int y, int tile, int attr, int x) {
        SPRRAM[s * 4] = static_cast<uint8_t>(y);
        SPRRAM[s * 4 + 1] = static_cast<uint8_t>(tile);
        SPRRAM[s * 4 + 2] = static_cast<uint8_t>(attr);
        SPRRAM[s * 4 + 3] = static_cast<uint8_t>(x);
    }
    // Hides every sprite below the picture.
    static void HideSprites() { std::memset(SPRRAM, 0xF8, sizeof SPRRAM); }
};

// ---- Pattern cache --------------------------------------------------------------------

TEST_F(PpuRender, DecodesPlanesIntoColours) {
    SetRow(0x0000, 0x80, 0x01);
    SetRow(0x1000 + 0x35 * 16 + 6, 0xF0, 0x3C);  // page 4, tile $35 of that page, row 6
    Ombrix_SetupChr();
    const uint8_t expect0[8] = {1, 0, 0, 0, 0, 0, 0, 2};
    EXPECT_EQ(0, std::memcmp(ChrBuf, expect0, 8));
    const uint8_t expect1[8] = {1, 1, 3, 3, 2, 2, 0, 0};
    EXPECT_EQ(0, std::memcmp(ChrBuf + 4 * 4096 + 0x35 * 64 + 6 * 8, expect1, 8));
    EXPECT_EQ(ChrBufUpdate, 0);
}

TEST_F(PpuRender, SetupChrDecodesOnlyChangedOrMarkedPages) {
    Ombrix_SetupChr();
    for (int p = 0; p < 8; ++p) SetRow(p * 0x400, 0xFF, 0x00);  // row 0 of each page: colour 1
    std::memset(ChrBuf, 0xEE, sizeof ChrBuf);
    Ombrix_SetupChr();
    for (int p = 0; p < 8; ++p) EXPECT_EQ(ChrBuf[p * 4096], 0xEE) << p;

    ChrBufUpdate = 0x08;
    Ombrix_SetupChr();
    EXPECT_EQ(ChrBufUpdate, 0);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(ChrBuf[p * 4096], p == 3 ? 1 : 0xEE) << p;

    // A board pointing slot 6 at another page.
    uint8_t other[0x400] = {};
    other[0] = 0x00;
    other[8] = 0x80;
    PPUBANK[6] = other;
    Ombrix_SetupChr();
    EXPECT_EQ(ChrBuf[6 * 4096], 2);
    EXPECT_EQ(ChrBuf[5 * 4096], 0xEE);
    EXPECT_EQ(pbyPrevBank[6], other);
    PPUBANK[6] = PPURAM + 6 * 0x400;
    Ombrix_SetupChr();
    EXPECT_EQ(ChrBuf[6 * 4096], 1);
}

// ---- Background -----------------------------------------------------------------------

TEST_F(PpuRender, BackgroundMatchesReferenceAcrossScrolls) {
    struct Case {
        uint8_t r0;
        int h, v;
    };
    const Case cases[] = {
        {0x00, 0, 0},   {0x10, 0, 0},   {0x01, 5, 0},     {0x02, 0, 3},   {0x03, 255, 239},
        {0x00, 8, 236}, {0x11, 129, 4}, {0x12, 250, 120}, {0x13, 7, 233},
    };
    FillRandom(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r0) << " h " << c.h << " v " << c.v);
        Control(c.r0, 0x0A);
        Scroll(c.h, c.v);
        DrawFrame();
        ExpectFrameMatchesReference();
    }
}

TEST_F(PpuRender, VerticalWrapUsesTableBelow) {
    // Tile row 29 fine row 4 plus line 4 is fine row 0 of tile row 0 of table n ^ 2.
    Control(0x01, 0x0A);
    Scroll(0, 29 * 8 + 4);
    PPUBANK[11][0] = 0x21;       // table 9 ^ 2, tile row 0 column 0
    PPUBANK[9][29 * 32] = 0x22;  // the tile that would show without the wrap
    SetRow(0x21 * 16 + 0, 0xC0, 0x00);
    SetRow(0x21 * 16 + 1, 0x00, 0xC0);
    SetRow(0x22 * 16 + 0, 0x00, 0xFF);
    Ombrix_SetupChr();
    Draw(4);
    EXPECT_EQ(WorkFrame[4 * 256 + 0], 0x101);
    EXPECT_EQ(WorkFrame[4 * 256 + 2], 0x800F);
    Draw(3);  // fine row 7 of tile row 29 of table 9
    EXPECT_EQ(Drawn(3), RefLine(3));
}

TEST_F(PpuRender, AttributeQuadrantsPickPalettes) {
    // One attribute byte, four quadrants of 2 x 2 tiles with palettes 0, 1, 2, 3.
    PPUBANK[8][0x3C0] = 0b11100100;
    for (int i = 0; i < 30 * 32; ++i) PPUBANK[8][i] = 1;
    for (int r = 0; r < 8; ++r) SetRow(16 + r, 0xFF, 0xFF);  // tile 1: colour 3
    Ombrix_SetupChr();
    Control(0x00, 0x0A);
    Draw(0);
    Draw(20);
    EXPECT_EQ(WorkFrame[0], 0x103);
    EXPECT_EQ(WorkFrame[16], 0x107);
    EXPECT_EQ(WorkFrame[20 * 256], 0x10B);
    EXPECT_EQ(WorkFrame[20 * 256 + 31], 0x10F);
    EXPECT_EQ(WorkFrame[20 * 256 + 32], 0x103);  // next attribute byte holds 0
}

TEST_F(PpuRender, HooksAreCalledOncePerSlotAfterItsPixels) {
    FillRandom(2);
    struct Case {
        uint8_t r0;
        int h, v, y;
    };
    const Case cases[] = {
        {0x00, 0, 0, 0}, {0x10, 0, 0, 5}, {0x01, 243, 17, 100}, {0x12, 7, 238, 239}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << " y " << c.y);
        Control(c.r0, 0x1E);
        Scroll(c.h, c.v);
        // The expected arguments: the pattern row of each of the 33 slots, from the memory.
        int sy = c.v + c.y, ty = ((PPU_NameTableBank - 8) >> 1) & 1;
        if (sy >= 240) sy -= 240, ty ^= 1;
        std::vector<int> expect = {-1};
        for (int slot = 0; slot < 33; ++slot) {
            int sx = (c.h & ~7) + slot * 8, tx = (PPU_NameTableBank - 8) & 1;
            if (sx >= 256) sx -= 256, tx ^= 1;
            int tile = PictureByte(0x2000 + (ty * 2 + tx) * 0x400 + (sy / 8) * 32 + sx / 8);
            expect.push_back(((c.r0 & 0x10) ? 0x1000 : 0) + tile * 16 + 2 * (sy % 8));
        }
        expect.push_back(-2);

        g_calls.clear();
        MapperRenderScreen = RecordRender;
        g_check_line = c.y;
        g_fine = c.h & 7;
        g_missing.clear();
        std::memset(WorkFrame + c.y * 256, 0xEE, 512);
        // Pixel count drawn before each call: slot k's pixels end at 8 (k + 1) - fine.
        MapperPPU = [](uint16_t a) {
            int k = static_cast<int>(g_calls.size()) - 1;
            int end = 8 * (k + 1) - g_fine;
            if (end > 256) end = 256;
            if (end > 0 && WorkFrame[g_check_line * 256 + end - 1] == 0xEEEE)
                g_missing.push_back(k);
            g_calls.push_back(a);
        };
        Draw(c.y);
        EXPECT_EQ(g_calls, expect);
        EXPECT_TRUE(g_missing.empty()) << "slot " << g_missing[0] << " called before its pixels";
        EXPECT_EQ(Drawn(c.y), RefLine(c.y));
    }

    // With the background off the board still sees both render calls, and no pattern fetch.
    g_calls.clear();
    MapperPPU = RecordPPU;
    Control(0x00, 0x10);
    Draw(50);
    EXPECT_EQ(g_calls, (std::vector<int>{-1, -2}));
}

// Only the picture's 240 lines exist; a line number past them must not reach past WorkFrame.
TEST_F(PpuRender, LinesPastThePictureDrawNothing) {
    FillRandom(4);
    Control(0x00, 0x1E);
    MapperPPU = RecordPPU;
    MapperRenderScreen = RecordRender;
    for (int y : {240, 262, 0xFFFF}) {
        Draw(y);
        EXPECT_TRUE(g_calls.empty()) << y;
    }
    for (int i = 0; i < 256 * 240; ++i) ASSERT_EQ(WorkFrame[i], 0xEEEE) << i;
}

// A pattern-latch board switches the background page from MapperPPU; the slots after the
// switching tile must show the new page.
uint8_t g_latch_page[0x400];
void LatchOnTileOne(uint16_t a) {
    if (a == 1 * 16) {
        PPUBANK[0] = g_latch_page;
        Ombrix_SetupChr();
    }
}

TEST_F(PpuRender, BankSwitchFromMapperPPUTakesEffectAtTheNextSlot) {
    PPUBANK[8][5] = 1;
    SetRow(0 * 16, 0xFF, 0x00);  // tile 0: colour 1
    SetRow(1 * 16, 0xFF, 0x00);  // tile 1: colour 1
    std::memset(g_latch_page, 0, sizeof g_latch_page);
    g_latch_page[8] = 0xFF;  // tile 0 of the other page: colour 2
    Ombrix_SetupChr();
    Control(0x00, 0x0A);
    MapperPPU = LatchOnTileOne;
    Draw(0);
    for (int x = 0; x < 256; ++x) EXPECT_EQ(WorkFrame[x], x < 48 ? 0x101 : 0x102) << x;
    PPUBANK[0] = PPURAM;
    Ombrix_SetupChr();
}

TEST_F(PpuRender, LeftColumnAndTopBottomClipping) {
    FillRandom(3);
    HideSprites();
    Sprite(0, 0, 1, 0x00, 0);      // in front, lines 1-8, at the left edge
    Sprite(1, 3, 2, 0x20, 0);      // behind
    Sprite(2, 228, 3, 0x00, 100);  // in front, lines 229-236
    Sprite(3, 228, 4, 0x20, 120);  // behind, lines 229-236
    for (int r = 0; r < 8; ++r) {
        for (int t = 1; t <= 4; ++t) SetRow(0x1000 + t * 16 + r, 0xFF, 0x00);
    }
    ChrBufUpdate = 0xFF;  // written after the first decoding
    Ombrix_SetupChr();
    for (uint8_t r1 : {0x18, 0x1A, 0x1C, 0x1E, 0x08, 0x0A, 0x10, 0x14}) {
        for (uint8_t clip : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "r1 " << int(r1) << " clip " << int(clip));
            Control(0x08, r1);
            Scroll(3, 0);
            PPU_UpDown_Clip = clip;
            DrawFrame();
            ExpectFrameMatchesReference();
        }
    }
    PPU_UpDown_Clip = 0;
    // Spot checks of the rules the reference encodes.
    Control(0x08, 0x1C);
    PPU_UpDown_Clip = 1;
    Draw(5);
    EXPECT_EQ(WorkFrame[5 * 256 + 0], 0x111);  // front sprite over the blanked line
    EXPECT_EQ(WorkFrame[5 * 256 + 8], 0);      // blank background
    Control(0x08, 0x1A);
    PPU_UpDown_Clip = 0;
    Draw(5);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(WorkFrame[5 * 256 + x], 0) << x;
}

// ---- Sprites --------------------------------------------------------------------------

TEST_F(PpuRender, SpritesMatchReferenceOnRandomFrames) {
    for (uint32_t seed : {10u, 11u, 12u, 13u}) {
        FillRandom(seed);
        for (uint8_t r0 : {0x00, 0x08, 0x20, 0x38}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " r0 " << int(r0));
            Control(r0, 0x1E);
            Scroll(static_cast<int>(seed * 37 % 256), static_cast<int>(seed * 53 % 240));
            DrawFrame();
            ExpectFrameMatchesReference();
        }
    }
}

TEST_F(PpuRender, SpriteCoverageOrderAndFlips) {
    HideSprites();
    // Tile 5 of table $1000: an asymmetric shape, a single pixel per row at column r.
    for (int r = 0; r < 8; ++r) SetRow(0x1000 + 5 * 16 + r, static_cast<uint8_t>(0x80 >> r), 0x00);
    // Tile 6: fully opaque colour 2.
    for (int r = 0; r < 8; ++r) SetRow(0x1000 + 6 * 16 + r, 0x00, 0xFF);
    Ombrix_SetupChr();
    Control(0x08, 0x14);  // background off: the line is opaque black

    Sprite(7, 9, 5, 0x01, 40);  // lines 10-17
    for (int y : {9, 10, 17, 18}) {
        Draw(y);
        bool covered = y >= 10 && y <= 17;
        EXPECT_EQ(WorkFrame[y * 256 + 40 + (y - 10)], covered ? 0x115 : 0) << y;
    }
    // Horizontal, vertical and both flips on line 12 (row 2).
    const struct { int attr, column; } flips[] = {{0x00, 2}, {0x40, 5}, {0x80, 5}, {0xC0, 2}};
    for (auto f : flips) {
        Sprite(7, 9, 5, f.attr, 40);
        Draw(12);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(WorkFrame[12 * 256 + 40 + k], k == f.column ? 0x111 : 0)
                << f.attr << " " << k;
    }

    // Overlap: the lower-numbered sprite wins, whatever its priority.
    Sprite(7, 9, 6, 0x02, 40);
    Sprite(3, 9, 6, 0x03, 44);
    Draw(12);
    EXPECT_EQ(WorkFrame[12 * 256 + 43], 0x11A);
    EXPECT_EQ(WorkFrame[12 * 256 + 44], 0x11E);
    Sprite(3, 9, 6, 0x23, 44);  // behind the opaque black line: hides sprite 7 there too
    Draw(12);
    EXPECT_EQ(WorkFrame[12 * 256 + 43], 0x11A);
    EXPECT_EQ(WorkFrame[12 * 256 + 44], 0);
    // A sprite at X 252 runs off the right edge without wrapping to the left.
    Sprite(3, 9, 6, 0x00, 252);
    Draw(12);
    EXPECT_EQ(WorkFrame[12 * 256 + 255], 0x112);
    EXPECT_EQ(WorkFrame[12 * 256 + 0], 0);
}

TEST_F(PpuRender, TallSpritesUseTilePairs) {
    HideSprites();
    // Odd tile $0B: the pair $0A (top) / $0B (bottom) of table $1000.
    SetRow(0x1000 + 0x0A * 16 + 0, 0x80, 0x00);
    SetRow(0x1000 + 0x0B * 16 + 7, 0x01, 0x00);
    // Even tile $0A in table $0000 must not be used.
    SetRow(0x0000 + 0x0A * 16 + 0, 0xFF, 0xFF);
    Ombrix_SetupChr();
    Control(0x20, 0x1C);  // 16-pixel sprites; bit 3 does not choose their table
    Sprite(0, 9, 0x0B, 0x00, 0);
    for (int y : {9, 10, 25, 26}) {
        Draw(y);
        EXPECT_EQ(WorkFrame[y * 256 + 0], y == 10 ? 0x111 : 0) << y;
        EXPECT_EQ(WorkFrame[y * 256 + 7], y == 25 ? 0x111 : 0) << y;
    }
    // Flipped vertically the bottom tile comes first.
    Sprite(0, 9, 0x0B, 0x80, 0);
    Draw(10);
    EXPECT_EQ(WorkFrame[10 * 256 + 7], 0x111);
    Draw(25);
    EXPECT_EQ(WorkFrame[25 * 256 + 0], 0x111);
    // An even tile number takes table $0000.
    Sprite(0, 9, 0x0A, 0x00, 0);
    Draw(10);
    EXPECT_EQ(WorkFrame[10 * 256 + 3], 0x113);
}

TEST_F(PpuRender, PriorityAgainstBackdropAndOpaqueBlack) {
    HideSprites();
    // Background tile 1 covers the screen: columns 0-3 colour 0 (backdrop), 4-7 colour 1.
    for (int i = 0; i < 30 * 32; ++i) PPUBANK[8][i] = 1;
    for (int r = 0; r < 8; ++r) SetRow(16 + r, 0x0F, 0x00);
    for (int r = 0; r < 8; ++r) SetRow(0x1000 + 16 + r, 0xFF, 0xFF);  // sprite tile 1: colour 3
    Ombrix_SetupChr();
    Control(0x08, 0x1E);
    Sprite(0, 19, 1, 0x20, 8);   // behind
    Sprite(1, 19, 1, 0x00, 16);  // in front
    Draw(20);
    for (int x = 8; x < 12; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0x113) << x;
    for (int x = 12; x < 16; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0x101) << x;
    for (int x = 16; x < 24; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0x113) << x;

    // Colour 1 set to black is still opaque, and so is a backdrop never written (0).
    PalTable[1] = 0;
    for (int i = 0; i < 32; i += 4) PalTable[i] = 0;
    Draw(20);
    for (int x = 8; x < 16; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0) << x;
    EXPECT_EQ(WorkFrame[20 * 256 + 16], 0x113);

    // Background off: behind sprites vanish, front ones start at pixel 0.
    for (int i = 0; i < 32; i += 4) PalTable[i] = 0x800F;
    Sprite(1, 19, 1, 0x00, 0);
    Control(0x08, 0x14);
    Draw(20);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0x113) << x;
    for (int x = 8; x < 16; ++x) EXPECT_EQ(WorkFrame[20 * 256 + x], 0) << x;
}

TEST_F(PpuRender, EightSpriteFlag) {
    for (int r = 0; r < 8; ++r) SetRow(0x1000 + 16 + r, 0x80, 0x00);
    Ombrix_SetupChr();
    for (int n : {7, 8, 9, 12}) {
        SCOPED_TRACE(n);
        HideSprites();
        for (int s = 0; s < n; ++s) Sprite(s + 40, 99, 1, 0, s * 10);
        Control(0x08, 0x1C);
        PPU_R2 = 0xE0;  // a stale flag is cleared by the evaluation
        Draw(100);
        EXPECT_EQ(PPU_R2, n >= 8 ? 0xE0 : 0xC0);
        for (int s = 0; s < n; ++s) EXPECT_EQ(WorkFrame[100 * 256 + s * 10], 0x111) << s;
        Draw(110);  // no sprite there
        EXPECT_EQ(PPU_R2, 0xC0);
    }
    // Sprites off: the status is left alone.
    PPU_R2 = 0x20;
    Control(0x08, 0x08);
    Draw(100);
    EXPECT_EQ(PPU_R2, 0x20);
}

// ---- Sprite-0 hit prediction -------------------------------------------------------------

TEST_F(PpuRender, SpriteZeroHitPrediction) {
    // Tile 2 of table $1000: first opaque row 2. Tile 3: transparent. Tile 4: only row 0.
    SetRow(0x1000 + 2 * 16 + 2, 0x01, 0x00);
    SetRow(0x1000 + 2 * 16 + 4, 0x00, 0x10);
    SetRow(0x1000 + 4 * 16 + 0, 0x00, 0x80);
    // 16-pixel pair $0C/$0D of table $0000: only row 3 of the bottom tile.
    SetRow(0x0D * 16 + 3, 0x40, 0x00);
    Ombrix_SetupChr();
    struct Case {
        uint8_t r0;
        int y, tile, attr;
        int32_t hit;
    };
    const Case cases[] = {
        {0x08, 0, 4, 0x00, 241},    {0x08, 240, 4, 0x00, 241},  {0x08, 255, 4, 0x00, 241},
        {0x08, 239, 4, 0x00, 240},  {0x08, 30, 2, 0x00, 33},    {0x08, 30, 3, 0x00, 241},
        {0x08, 30, 2, 0x80, 34},    {0x08, 30, 2, 0x40, 33},    {0x08, 30, 4, 0x80, 38},
        {0x00, 30, 2, 0x00, 241},   {0x20, 30, 0x0C, 0x00, 42}, {0x20, 30, 0x0D, 0x80, 241},
        {0x20, 30, 0x0C, 0x80, 35}, {0x08, 1, 4, 0x00, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " tile " << c.tile << " attr " << c.attr);
        Control(c.r0, 0x18);
        Sprite(0, c.y, c.tile, c.attr, 77);
        SpriteJustHit = 0;
        Ombrix_GetSprHitY();
        EXPECT_EQ(SpriteJustHit, c.hit);
    }
}

}  // namespace

// The sprites of a line follow the sprite memory and the sprite controls as they are when the
// line is drawn, whoever changed them since the line before.
TEST_F(PpuRender, SpritesFollowEveryWriterBetweenLines) {
    FillRandom(21);
    Control(0x00, 0x1E);
    std::mt19937 rng(5);
    for (int i = 0; i < 0x800; ++i) RAM[i] = static_cast<uint8_t>(rng());
    for (int y = 0; y < 240; ++y) {
        SCOPED_TRACE(testing::Message() << "line " << y << " change " << y % 6);
        switch (y % 6) {
            case 0:  // sprite DMA from a RAM page
                K6502_Write(0x4014, static_cast<uint8_t>(rng() % 8));
                break;
            case 1:  // a few $2004 writes from a random address
                PPU_WriteRegister(0x2003, static_cast<uint8_t>(rng()));
                for (int k = 0; k < 5; ++k) PPU_WriteRegister(0x2004, static_cast<uint8_t>(rng()));
                break;
            case 2:  // a sprite moved onto this line by a direct store (a restored state, say)
                SPRRAM[(rng() % 64) * 4] = static_cast<uint8_t>(y - 1 - rng() % 4);
                break;
            case 3:  // 8 x 16 sprites on and off
                Control(PPU_R0 ^ 0x20, 0x1E);
                break;
            case 4:  // the 8 x 8 pattern table
                Control(PPU_R0 ^ 0x08, 0x1E);
                break;
            default:  // nothing changes
                break;
        }
        Draw(y);
        ASSERT_EQ(Drawn(y), RefLine(y));
    }
}

// A board hook that re-points the name table between the two columns of an attribute pair:
// the second column takes its palette from the new table.
uint8_t g_other_table[0x400];
static void SwapTableOnFirstSlot(uint16_t) {
    if (PPUBANK[8] != g_other_table) PPUBANK[8] = g_other_table;
}

TEST_F(PpuRender, TableRepointedMidPairGivesTheNewAttribute) {
    FillRandom(22);
    std::memcpy(g_other_table, PPUBANK[8], sizeof g_other_table);
    for (int i = 0x3C0; i < 0x400; ++i) g_other_table[i] = static_cast<uint8_t>(~PPUBANK[8][i]);
    uint8_t *original = PPUBANK[8];
    Control(0x00, 0x0A);
    Scroll(2 * 8, 0);  // the line starts on column 2, the first of a pair
    for (int y : {0, 17}) {
        PPUBANK[8] = original;
        MapperPPU = SwapTableOnFirstSlot;
        Draw(y);
        MapperPPU = Map0_PPU;
        std::vector<uint16_t> after = RefLine(y);  // PPUBANK[8] is the other table now
        PPUBANK[8] = original;
        std::vector<uint16_t> before = RefLine(y);
        std::vector<uint16_t> drawn = Drawn(y);
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(drawn[x], x < 8 ? before[x] : after[x]) << "x " << x;
        ASSERT_NE(before, after);
    }
}

// ---- Pattern ROM shown by pointer -------------------------------------------------------

namespace {

// Pattern ROM of 32 KB (32 pages) with random tiles, made the loaded image's for one test.
class PpuRenderRom : public PpuRender {
protected:
    void SetUp() override {
        PpuRender::SetUp();
        std::mt19937 rng(77);
        for (uint8_t &b : rom_) b = static_cast<uint8_t>(rng());
        saved_vrom_ = VROM;
        saved_size_ = VROM_Size8K;
        VROM = rom_;
        VROM_Size8K = 4;
        byVramWriteEnable = 0;
        Ombrix_DecodePatternRom();
        FillRandom(31);  // tables, attributes and sprites; patterns come from the ROM below
        ShowPages({0, 1, 2, 3, 4, 5, 6, 7});
    }
    void TearDown() override {
        VROM = saved_vrom_;
        VROM_Size8K = saved_size_;
        Ombrix_DecodePatternRom();
        for (int p = 0; p < 8; ++p) PPUBANK[p] = PPURAM + p * 0x400;
        ChrBufUpdate = 0xFF;
        Ombrix_SetupChr();
        PpuRender::TearDown();
    }
    static void ShowPages(const std::vector<int> &pages) {
        for (int p = 0; p < 8; ++p) PPUBANK[p] = rom_ + pages[p] * 0x400;
        Ombrix_SetupChr();
    }
    static bool InChrBuf(const uint8_t *p) { return p >= ChrBuf && p < ChrBuf + sizeof ChrBuf; }
    static uint8_t rom_[0x8000];
    uint8_t *saved_vrom_ = nullptr;
    uint32_t saved_size_ = 0;
};
uint8_t PpuRenderRom::rom_[0x8000];

}  // namespace

// Every page layout draws the frame the raw pattern bytes give, without decoding into ChrBuf;
// a page that does not start on a tile, or runs past the end, is decoded into ChrBuf instead.
TEST_F(PpuRenderRom, PagesOfPatternRomDrawByPointer) {
    const std::vector<int> layouts[] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                        {31, 30, 29, 28, 27, 26, 25, 24},
                                        {5, 5, 5, 5, 9, 9, 9, 9},
                                        {3, 17, 8, 22, 0, 31, 12, 1}};
    for (const auto &pages : layouts) {
        SCOPED_TRACE(testing::Message() << "pages " << pages[0] << " " << pages[1] << " ...");
        ShowPages(pages);
        for (int p = 0; p < 8; ++p) EXPECT_FALSE(InChrBuf(ChrPage[p])) << p;
        for (uint8_t r0 : {0x00, 0x18, 0x30, 0x23}) {
            Control(r0, 0x1E);
            Scroll(r0 * 3, r0);
            DrawFrame();
            ExpectFrameMatchesReference();
        }
    }
    // A page half a tile in, and one that is not in the ROM (a board memory, say).
    static uint8_t board_page[0x400];
    for (int i = 0; i < 0x400; ++i) board_page[i] = static_cast<uint8_t>(i * 7);
    PPUBANK[2] = rom_ + 0x408;
    PPUBANK[5] = board_page;
    Ombrix_SetupChr();
    EXPECT_EQ(ChrPage[2], ChrBuf + 2 * 4096);
    EXPECT_EQ(ChrPage[5], ChrBuf + 5 * 4096);
    Control(0x00, 0x1E);
    DrawFrame();
    ExpectFrameMatchesReference();
}

// A game that may write its pattern ROM is drawn from its bytes as they are now: once writes
// are allowed the decoded copy is not trusted again until made anew.
TEST_F(PpuRenderRom, WrittenPatternRomIsDecodedAgain) {
    Control(0x00, 0x0A);
    byVramWriteEnable = 1;
    Ombrix_SetupChr();
    PPUBANK[0] = rom_ + 6 * 0x400;
    Ombrix_SetupChr();
    EXPECT_EQ(ChrPage[0], ChrBuf) << "writable pattern ROM decodes into ChrBuf";
    for (int a = 0; a < 0x400; ++a) {
        PPU_WriteRegister(0x2006, static_cast<uint8_t>(a >> 8));
        PPU_WriteRegister(0x2006, static_cast<uint8_t>(a));
        PPU_WriteRegister(0x2007, static_cast<uint8_t>(a * 13));
    }
    EXPECT_EQ(rom_[6 * 0x400 + 5], static_cast<uint8_t>(5 * 13));
    PPUBANK[0] = rom_ + 3 * 0x400;  // switched away before any refresh
    Ombrix_SetupChr();
    byVramWriteEnable = 0;
    PPUBANK[0] = rom_ + 6 * 0x400;  // and back, now read-only
    Ombrix_SetupChr();
    EXPECT_FALSE(InChrBuf(ChrPage[0]));
    DrawFrame();
    ExpectFrameMatchesReference();
}

// A board that declares the fetches it acts on is told of those only, each after its pixels,
// and the slots after it show the page it switched to; a hook installed later without a
// declaration hears every fetch again.
static uint8_t g_watch[2][256];
static int g_watch_calls;
static void SwitchOnTileSeven(uint16_t a) {
    ++g_watch_calls;
    g_calls.push_back(a);
    PPUBANK[0] = VROM + ((PPUBANK[0] - VROM) / 0x400 == 9 ? 0 : 9) * 0x400;
    Ombrix_SetupChr();
}

TEST_F(PpuRenderRom, WatchedFetchesAloneAreReportedAndSwitchTheNextSlots) {
    std::memset(g_watch, 0, sizeof g_watch);
    g_watch[0][7] = 1;
    for (int i = 0; i < 30 * 32; ++i) PPUBANK[8][i] = PPUBANK[9][i] = 1;
    struct Case {
        int h;                // horizontal scroll
        std::vector<int> at;  // name-table columns of table 8 holding tile 7
        int reports;          // fetches of tile 7 among the 33 slots
    };
    const Case cases[] = {{0, {4}, 1},        {0, {0}, 2},           {3, {0}, 2},
                          {3, {4, 9, 30}, 3}, {8 * 31 + 5, {31}, 2}, {8 * 31 + 5, {30}, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h);
        for (int i = 0; i < 30 * 32; ++i) PPUBANK[8][i] = PPUBANK[9][i] = 1;
        for (int x : c.at) PPUBANK[8][x] = PPUBANK[9][x] = 7;
        ShowPages({0, 1, 2, 3, 4, 5, 6, 7});
        Control(0x00, 0x0A);
        Scroll(c.h, 0);
        MapperPPU = SwitchOnTileSeven;
        Mapper_WatchFetches(SwitchOnTileSeven, g_watch);
        g_watch_calls = 0;
        g_calls.clear();
        Draw(3);
        EXPECT_EQ(g_watch_calls, c.reports);
        for (int a : g_calls) EXPECT_EQ(a, 7 * 16 + 2 * 3);
        // The reference: each slot drawn with the page in place when it is fetched.
        ShowPages({0, 1, 2, 3, 4, 5, 6, 7});
        std::vector<uint16_t> drawn = Drawn(3);
        int page = 0;
        for (int slot = 0; slot < 33; ++slot) {
            const int col = ((c.h >> 3) + slot) & 31;
            PPUBANK[0] = rom_ + page * 0x400;
            Ombrix_SetupChr();
            const std::vector<uint16_t> ref = RefLine(3);
            for (int k = 0; k < 8; ++k) {
                const int x = slot * 8 + k - (c.h & 7);
                if (x >= 0 && x < 256) {
                    EXPECT_EQ(drawn[x], ref[x]) << "slot " << slot;
                }
            }
            if (PPUBANK[8][col] == 7) page = page == 9 ? 0 : 9;
        }
        // Any other hook is told of all 33 slots.
        MapperPPU = RecordPPU;
        g_calls.clear();
        Draw(3);
        EXPECT_EQ(g_calls.size(), 33u);
        MapperPPU = Map0_PPU;
    }
    Mapper_InstallDefaults();
}

// ---- Colour paths -----------------------------------------------------------------------

namespace {

// Every colour path this build and processor have, the portable one first.
std::vector<ColourPath> AvailableColourPaths() {
    std::vector<ColourPath> paths;
    for (ColourPath p : {ColourPath::kPortable, ColourPath::kVector, ColourPath::kShuffle})
        if (Ombrix_HasColourPath(p)) paths.push_back(p);
    return paths;
}

// Draws the frame once per colour path and holds each to the reference model and to the
// portable path's frame, then puts back the path the renderer had chosen.
void ExpectEveryColourPathDrawsTheReference(void (*draw_and_check)()) {
    const ColourPath chosen = Ombrix_ColourPath();
    std::vector<uint16_t> portable;
    for (ColourPath p : AvailableColourPaths()) {
        SCOPED_TRACE(testing::Message() << "colour path " << static_cast<int>(p));
        Ombrix_UseColourPath(p);
        ASSERT_EQ(Ombrix_ColourPath(), p);
        draw_and_check();
        std::vector<uint16_t> frame(WorkFrame, WorkFrame + 256 * 240);
        if (portable.empty()) portable = frame;
        EXPECT_TRUE(frame == portable);
    }
    Ombrix_UseColourPath(chosen);
}

}  // namespace

// The renderer starts on the fastest path this processor has; the portable one is always there.
TEST_F(PpuRender, StartsOnTheFastestColourPath) {
    EXPECT_TRUE(Ombrix_HasColourPath(ColourPath::kPortable));
    const std::vector<ColourPath> paths = AvailableColourPaths();
    EXPECT_EQ(Ombrix_ColourPath(), paths.back());
#if defined(__GNUC__) && defined(__x86_64__) && !defined(OMBRIX_PORTABLE_RENDERER)
    EXPECT_EQ(Ombrix_HasColourPath(ColourPath::kShuffle), __builtin_cpu_supports("ssse3") != 0);
#endif
}

// Pattern RAM (one flat base) under every scroll and both tables, with sprites over it.
TEST_F(PpuRender, EveryColourPathDrawsFlatPagesAlike) {
    FillRandom(5);
    ExpectEveryColourPathDrawsTheReference([] {
        const int scrolls[][3] = {{0x00, 0, 0}, {0x11, 129, 4}, {0x03, 255, 239}, {0x12, 6, 9}};
        for (const auto &s : scrolls) {
            Control(static_cast<uint8_t>(s[0]), 0x1E);
            Scroll(s[1], s[2]);
            DrawFrame();
            ExpectFrameMatchesReference();
        }
    });
}

// Pattern ROM pages in no order (a tile's row found through its page), with a palette that
// changes between lines.
TEST_F(PpuRenderRom, EveryColourPathDrawsScatteredPagesAlike) {
    ExpectEveryColourPathDrawsTheReference([] {
        ShowPages({3, 17, 8, 22, 0, 31, 12, 1});
        Control(0x10, 0x1E);
        Scroll(77, 13);
        for (int y = 0; y < 240; ++y) {
            PalTable[1 + (y & 3) * 4] = static_cast<uint16_t>(0x200 + y);
            Draw(y);
            ASSERT_EQ(Drawn(y), RefLine(y)) << "line " << y;
        }
        for (int i = 0; i < 32; ++i) PalTable[i] = static_cast<uint16_t>(0x100 + i);
        for (int i = 0; i < 32; i += 4) PalTable[i] = 0x800F;
    });
}

// A board watching tile 7 flips its page mid-line: every path draws each slot from the page
// in place when it was fetched, as the portable path does.
TEST_F(PpuRenderRom, EveryColourPathFollowsALatchFlipMidLine) {
    std::memset(g_watch, 0, sizeof g_watch);
    g_watch[0][7] = 1;
    for (int i = 0; i < 30 * 32; ++i) PPUBANK[8][i] = PPUBANK[9][i] = static_cast<uint8_t>(i * 5);
    for (int x : {2, 9, 10, 23}) PPUBANK[8][3 * 32 + x] = 7;
    ExpectEveryColourPathDrawsTheReference([] {
        ShowPages({0, 1, 2, 3, 4, 5, 6, 7});
        Control(0x00, 0x0A);
        Scroll(3, 0);
        MapperPPU = SwitchOnTileSeven;
        Mapper_WatchFetches(SwitchOnTileSeven, g_watch);
        g_watch_calls = 0;
        for (int y = 0; y < 240; ++y) Draw(y);
        EXPECT_GT(g_watch_calls, 0);
        Mapper_InstallDefaults();
        ShowPages({0, 1, 2, 3, 4, 5, 6, 7});
    });
}

// The background is drawn over rows kept from earlier frames: each change to what a row shows
// appears on the next frame, and the rows and columns it does not touch stay right. The
// changes build on each other, so a page is switched away and back, and the first table
// shown is each of a pair's two (a line's window wraps from the second to the first).
TEST_F(PpuRenderRom, KeptRowsFollowEveryChangeOfWhatTheyShow) {
    struct Case {
        const char *what;
        void (*change)();
    };
    const Case cases[] = {
        // Column 12 is in the window of either order: whole, or as the 33rd slot's half.
        {"a name of table 8", [] { PPUBANK[8][5 * 32 + 12] ^= 0x41; }},
        {"a name of table 9", [] { PPUBANK[9][5 * 32 + 12] ^= 0x41; }},
        {"a name on the last row", [] { PPUBANK[9][29 * 32 + 12] ^= 0x7F; }},
        {"an attribute byte", [] { PPUBANK[8][0x3C0 + 1 * 8 + 3] ^= 0x55; }},
        {"a background colour", [] { PalTable[1 * 4 + 2] ^= 0x0021; }},
        {"one page switched",
         [] {
             PPUBANK[1] = rom_ + 9 * 0x400;
             Ombrix_SetupChr();
         }},
        {"the page switched back",
         [] {
             PPUBANK[1] = rom_ + 1 * 0x400;
             Ombrix_SetupChr();
         }},
        {"two pages swapped",
         [] {
             std::swap(PPUBANK[0], PPUBANK[3]);
             Ombrix_SetupChr();
         }},
        {"pattern RAM written in place",
         [] {
             for (int i = 0; i < 0x400; i += 3) PPURAM[0x800 + i] ^= 0xA5;
             ChrBufUpdate |= 1 << 2;
             Ombrix_SetupChr();
         }},
        {"the other pattern table", [] { PPU_WriteRegister(0x2000, PPU_R0 ^ 0x10); }},
    };
    for (const uint8_t r0 : {0x00, 0x01}) {
        SCOPED_TRACE(testing::Message() << "first table " << (8 + (r0 & 3)));
        PPUBANK[2] = PPURAM + 0x800;  // one page of pattern RAM among the pages of ROM
        Ombrix_SetupChr();
        ASSERT_EQ(ChrPage[2], ChrBuf + 2 * 4096);
        Control(r0, 0x0A);
        Scroll(100, 37);
        DrawFrame();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const std::vector<uint16_t> before(WorkFrame, WorkFrame + 256 * 240);
            c.change();
            DrawFrame();
            ExpectFrameMatchesReference();
            EXPECT_FALSE(std::equal(before.begin(), before.end(), WorkFrame)) << "nothing changed";
        }
    }
}

// A screen in two parts on other pattern pages that show the same name rows (a status bar
// under a playfield, as a rule), frame after frame: each part keeps its own rows, and a page
// one part switches, or a name both show, is drawn again in both.
TEST_F(PpuRenderRom, TwoPartsOnOtherPagesShowingTheSameRows) {
    const std::vector<int> upper[] = {{0, 1, 2, 3, 4, 5, 6, 7},
                                      {0, 1, 2, 3, 4, 5, 6, 7},
                                      {0, 1, 12, 3, 4, 5, 6, 7},
                                      {0, 1, 12, 3, 4, 5, 6, 7}};
    const std::vector<int> lower = {20, 21, 22, 23, 24, 25, 26, 27};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 3) PPUBANK[8][4 * 32 + 9] ^= 0x41;  // row 4: lines 32-39 and 152-159
        for (int y = 0; y < 240; ++y) {
            if (y == 0) {
                ShowPages(upper[frame]);
                Control(0x00, 0x0A);
                Scroll(0, 0);
            }
            if (y == 120) {  // table 10 from row 15, which runs on into rows 0-14 of table 8
                ShowPages(lower);
                Control(0x02, 0x0A);
                Scroll(0, 120);
            }
            Draw(y);
            ASSERT_EQ(Drawn(y), RefLine(y)) << "line " << y;
        }
    }
}
