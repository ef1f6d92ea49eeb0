// Board 5: program modes over ROM and board RAM, RAM keys, pattern sets, name-table quadrants,
// extra RAM, the multiplier, the scanline compare line by line and end to end, the test image.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <vector>
#include "core/cartridge.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/5.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A window on board RAM page r reads WramPage(r); on ROM, the 8 KB page number.
constexpr int WramPage(int r) { return 100 + r; }

// 128 KB program (pages 0-15), 128 KB pattern ROM (pages 0-127) unless a case says otherwise.
void Load5(uint8_t prg16 = 8, uint8_t chr8 = 16, uint8_t flags6 = 0) {
    ASSERT_EQ(LoadImage(MakeBoardImage(5, prg16, chr8, flags6)), 0);
    ASSERT_EQ(MapperNo, 5);
}

void Poke(std::initializer_list<ombrix::test::Poke> writes) {
    for (const auto &w : writes) K6502_Write(w.addr, w.value);
}

std::vector<int> Windows() {
    std::vector<int> pages;
    for (uint8_t *bank : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3}) {
        if (bank >= Map5_Wram && bank < Map5_Wram + sizeof Map5_Wram)
            pages.push_back(WramPage(static_cast<int>((bank - Map5_Wram) / 0x2000)));
        else
            pages.push_back(static_cast<int>((bank - ROM) / 0x2000));
    }
    return pages;
}

TEST(Mapper5, PowerOnLayout) {
    Load5();
    EXPECT_EQ(Windows(), (std::vector<int>{15, 15, 15, 15}));
    EXPECT_EQ(PatternPages(), PageRun(0, 8));
    EXPECT_EQ(SRAMBANK, SRAM);
    EXPECT_EQ(NameTablePages(), (std::vector<int>{8, 8, 9, 9}));  // the header's mirroring stays
    // The sets apply only when a line is drawn: 1 KB mode, background 4-7 above the first half.
    MapperRenderScreen(1);
    EXPECT_EQ(PatternPages(), (std::vector<int>{0, 0, 0, 0, 4, 5, 6, 7}));
}

struct ProgramCase {
    const char *what;
    uint8_t mode;
    uint8_t r4, r5, r6, r7;
    std::vector<int> windows;
};

TEST(Mapper5, ProgramModes) {
    const std::vector<ProgramCase> cases = {
        {"mode 0 32 KB", 0, 0, 0, 0, 0x85, {4, 5, 6, 7}},
        {"mode 0 reduced", 0, 0, 0, 0, 0xFF, {12, 13, 14, 15}},
        {"mode 1 ROM", 1, 0, 0x83, 0, 0x87, {2, 3, 6, 7}},
        {"mode 1 RAM", 1, 0, 0x03, 0, 0x81, {WramPage(2), WramPage(3), 0, 1}},
        {"mode 2", 2, 0, 0x84, 0x05, 0x89, {4, 5, WramPage(5), 9}},
        {"mode 2 ROM at C000", 2, 0, 0x06, 0x8B, 0x0E, {WramPage(6), WramPage(7), 11, 14}},
        {"mode 3", 3, 0x05, 0x81, 0x07, 0x93, {WramPage(5), 1, WramPage(7), 3}},
        {"mode 3 ROM reduced", 3, 0xF1, 0x8E, 0x8F, 0x7F, {1, 14, 15, 15}},
    };
    for (const ProgramCase &c : cases) {
        SCOPED_TRACE(c.what);
        Load5();
        Poke({{0x5100, c.mode}, {0x5114, c.r4}, {0x5115, c.r5}, {0x5116, c.r6}, {0x5117, c.r7}});
        EXPECT_EQ(Windows(), c.windows);
    }
}

// A mode write waits for the next program-rule run, which a sprite-set write also makes.
TEST(Mapper5, ModeTakesEffectAtTheNextRuleRun) {
    Load5();
    // Mode 3 runs first: registers 4-6 still hold their power-on value P8 - 1 = 15, whose
    // clear bit 7 selects board RAM page 7.
    Poke({{0x5117, 0x87}, {0x5100, 0}});
    EXPECT_EQ(Windows(), (std::vector<int>{WramPage(7), WramPage(7), WramPage(7), 7}));
    Poke({{0x5120, 3}});
    EXPECT_EQ(Windows(), (std::vector<int>{4, 5, 6, 7}));
}

TEST(Mapper5, RamKeysGuardTheBoardRam) {
    Load5();
    Poke({{0x5113, 2}, {0x6000, 0xAA}});
    EXPECT_EQ(Map5_Wram[2 * 0x2000], 0) << "locked at power-on";
    EXPECT_EQ(SRAMBANK, Map5_Wram + 2 * 0x2000);
    Poke({{0x5102, 2}, {0x5103, 1}, {0x6000, 0xAB}, {0x7FFF, 0xCD}});
    EXPECT_EQ(Map5_Wram[2 * 0x2000], 0xAB);
    EXPECT_EQ(Map5_Wram[3 * 0x2000 - 1], 0xCD);
    EXPECT_EQ(K6502_Read(0x6000), 0xAB);
    Poke({{0x5103, 2}, {0x6000, 0x11}});
    EXPECT_EQ(Map5_Wram[2 * 0x2000], 0xAB) << "locked again";
    // Mode 3 with $5114 = 5: RAM page 5 at $8000, writable while the keys are set.
    Poke({{0x5114, 0x05}, {0x8001, 0x22}});
    EXPECT_EQ(Map5_Wram[5 * 0x2000 + 1], 0);
    Poke({{0x5103, 1}, {0x8001, 0x33}, {0x9FFF, 0x44}, {0xE000, 0x55}});
    EXPECT_EQ(Map5_Wram[5 * 0x2000 + 1], 0x33);
    EXPECT_EQ(Map5_Wram[6 * 0x2000 - 1], 0x44);
    EXPECT_EQ(K6502_Read(0x8001), 0x33);
    EXPECT_EQ(K6502_Read(0xE000), 15) << "ROM is never written";
    // A window on ROM takes no writes either.
    Poke({{0x5115, 0x80}, {0xA000, 0x66}});
    EXPECT_EQ(K6502_Read(0xA000), 0);
}

// With the battery flag, $6000-$7FFF is cartridge RAM only: the board sees no writes there.
TEST(Mapper5, BatteryImageReadsCartridgeRam) {
    Load5(8, 16, 2);
    Poke({{0x5102, 2}, {0x5103, 1}, {0x5113, 1}, {0x6000, 0x5A}});
    EXPECT_EQ(SRAM[0], 0x5A);
    EXPECT_EQ(Map5_Wram[0x2000], 0);
    EXPECT_EQ(K6502_Read(0x6000), 0x5A);
}

TEST(Mapper5, MultiplierAndOpenReads) {
    Load5();
    Poke({{0x5205, 200}, {0x5206, 100}});
    EXPECT_EQ(K6502_Read(0x5205), 0x20);
    EXPECT_EQ(K6502_Read(0x5206), 0x4E);
    Poke({{0x5205, 255}, {0x5206, 255}});
    EXPECT_EQ(K6502_Read(0x5205), 0x01);
    EXPECT_EQ(K6502_Read(0x5206), 0xFE);
    EXPECT_EQ(K6502_Read(0x5100), 0x51);
    EXPECT_EQ(K6502_Read(0x4020), 0x40);
}

TEST(Mapper5, NameTableQuadrantsAndFill) {
    Load5();
    Poke({{0x5105, 0xE4}});
    EXPECT_EQ(PPUBANK[8], PPURAM + 8 * 0x400);
    EXPECT_EQ(PPUBANK[9], PPURAM + 9 * 0x400);
    EXPECT_EQ(PPUBANK[10], Map5_Ex_Vram);
    EXPECT_EQ(PPUBANK[11], Map5_Ex_Nam);
    Poke({{0x5106, 0x37}, {0x5107, 0x06}});
    EXPECT_EQ(Map5_Ex_Nam[0], 0x37);
    EXPECT_EQ(Map5_Ex_Nam[959], 0x37);
    EXPECT_EQ(Map5_Ex_Nam[960], 0xAA);  // 2 in all four fields
    EXPECT_EQ(Map5_Ex_Nam[1023], 0xAA);
    Poke({{0x5105, 0x1B}});
    EXPECT_EQ(PPUBANK[8], Map5_Ex_Nam);
    EXPECT_EQ(PPUBANK[9], Map5_Ex_Vram);
    EXPECT_EQ(PPUBANK[10], PPURAM + 9 * 0x400);
    EXPECT_EQ(PPUBANK[11], PPURAM + 8 * 0x400);
}

TEST(Mapper5, ExtraRamByMode) {
    Load5();
    Poke({{0x5C10, 0x12}});  // mode 0: the name-table copy
    EXPECT_EQ(Map5_Ex_Vram[0x10], 0x12);
    EXPECT_EQ(K6502_Read(0x5C10), 0);
    Poke({{0x5104, 2}, {0x5FFF, 0x34}});
    EXPECT_EQ(K6502_Read(0x5FFF), 0x34);
    EXPECT_EQ(Map5_Ex_Vram[0x3FF], 0);
    Poke({{0x5104, 1}, {0x5C00, 0x56}, {0x5104, 3}, {0x5C01, 0x78}});
    EXPECT_EQ(K6502_Read(0x5C00), 0);
    EXPECT_EQ(K6502_Read(0x5C01), 0);
    EXPECT_EQ(Map5_Ex_Vram[0], 0);
}

struct PatternCase {
    const char *what;
    uint8_t size;
    std::vector<ombrix::test::Poke> writes;
    std::vector<int> sprites, background;
};

TEST(Mapper5, PatternSetsBySize) {
    const std::vector<PatternCase> cases = {
        {"8 KB", 0, {{0x5127, 3}, {0x512B, 5}}, PageRun(24, 8), PageRun(40, 8)},
        {"8 KB reduced", 0, {{0x5127, 17}, {0x512B, 0xFF}}, PageRun(8, 8), PageRun(120, 8)},
        {"4 KB",
         1,
         {{0x5123, 3}, {0x5127, 9}, {0x512B, 2}},
         {12, 13, 14, 15, 36, 37, 38, 39},
         {8, 9, 10, 11, 8, 9, 10, 11}},
        {"2 KB",
         2,
         {{0x5121, 1}, {0x5123, 2}, {0x5125, 3}, {0x5127, 4}, {0x5129, 5}, {0x512B, 6}},
         {2, 3, 4, 5, 6, 7, 8, 9},
         {10, 11, 12, 13, 10, 11, 12, 13}},
        {"1 KB",
         3,
         {{0x5120, 10},
          {0x5121, 11},
          {0x5122, 12},
          {0x5123, 13},
          {0x5124, 14},
          {0x5125, 15},
          {0x5126, 16},
          {0x5127, 17},
          {0x5128, 20},
          {0x5129, 21},
          {0x512A, 22},
          {0x512B, 23}},
         PageRun(10, 8),
         {20, 21, 22, 23, 20, 21, 22, 23}},
        {"1 KB reduced",
         3,
         {{0x5120, 130}, {0x5128, 255}},
         {2, 0, 0, 0, 0, 0, 0, 0},
         {127, 0, 0, 0, 127, 0, 0, 0}},
    };
    for (const PatternCase &c : cases) {
        SCOPED_TRACE(c.what);
        Load5();
        std::memset(Map5_Chr_Reg, 0, sizeof Map5_Chr_Reg);
        K6502_Write(0x5101, c.size);
        for (const auto &w : c.writes) K6502_Write(w.addr, w.value);
        MapperRenderScreen(0);
        EXPECT_EQ(PatternPages(), c.sprites);
        MapperRenderScreen(1);
        EXPECT_EQ(PatternPages(), c.background);
        // The decoded cache was refreshed for the set just applied.
        EXPECT_EQ(pbyPrevBank[0], PPUBANK[0]);
    }
}

TEST(Mapper5, WithoutPatternRomTheSlotsKeepPatternRam) {
    Load5(8, 0);
    const std::vector<int> ram = {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)};
    EXPECT_EQ(PatternSlots(), ram);
    Poke({{0x5101, 0}, {0x5127, 3}, {0x512B, 1}});
    MapperRenderScreen(0);
    EXPECT_EQ(PatternSlots(), ram);
    MapperRenderScreen(1);
    EXPECT_EQ(PatternSlots(), ram);
}

// --- The scanline compare. ---

TEST(Mapper5, CompareLineAccumulatesUpTo63) {
    Load5();
    Poke({{0x5203, 50}});
    EXPECT_EQ(Map5_IRQ_Line, 50);
    Poke({{0x5203, 20}});
    EXPECT_EQ(Map5_IRQ_Line, 70);
    Poke({{0x5203, 10}});
    EXPECT_EQ(Map5_IRQ_Line, 10);
}

TEST(Mapper5, CompareAbove63FiresOncePerEnable) {
    Load5();
    Poke({{0x5203, 100}, {0x5204, 0x80}});
    EXPECT_EQ(RequestLines({}, 0, 2 * 263), (std::vector<int>{100}));
    // Enabled again in the second frame's vertical blank: one more request.
    EXPECT_EQ(RequestLines({{250, 0x5204, 0x80}}, 0, 2 * 263), (std::vector<int>{100}));
}

TEST(Mapper5, CompareUpTo63FiresEveryFrame) {
    Load5();
    Poke({{0x5203, 30}, {0x5204, 0x80}});
    EXPECT_EQ(RequestLines({}, 0, 3 * 263), (std::vector<int>{30, 30, 30}));
}

// Bit 7 of $5204 alone enables the compare interrupt; the status bit is set either way.
TEST(Mapper5, OnlyBit7OfTheEnableAsks) {
    struct Row {
        uint8_t enable;
        std::vector<int> lines;
    };
    const Row rows[] = {
        {0x80, {30, 30}}, {0xFF, {30, 30}}, {0xC0, {30, 30}}, {0x81, {30, 30}},
        {0x40, {}},       {0x7F, {}},       {0x01, {}},       {0x00, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "$5204 = " << int{row.enable});
        Load5();
        Poke({{0x5203, 30}, {0x5204, row.enable}});
        EXPECT_EQ(RequestLines({}, 0, 2 * 263), row.lines);
        PPU_Scanline = 30;
        MapperHSync();
        EXPECT_EQ(K6502_Read(0x5204) & 0x80, 0x80) << "the compare line is seen all the same";
    }
}

TEST(Mapper5, CompareDisabledOrBelowThePictureRequestsNothing) {
    Load5();
    Poke({{0x5203, 100}});
    EXPECT_TRUE(RequestLines({}, 0, 263).empty());
    Load5();
    Poke({{0x5203, 64}, {0x5203, 240}, {0x5204, 0x80}});
    EXPECT_TRUE(RequestLines({}, 0, 263).empty());
    EXPECT_EQ(Map5_IRQ_Enable, 0) << "line 240 clears the enable";
    EXPECT_EQ(K6502_Read(0x5204), 0xC0);
}

TEST(Mapper5, StatusReadClearsIt) {
    Load5();
    Poke({{0x5203, 20}});
    PPU_Scanline = 20;
    MapperHSync();
    EXPECT_EQ(K6502_Read(0x5204), 0x80);
    EXPECT_EQ(K6502_Read(0x5204), 0x00);
    PPU_Scanline = 241;
    MapperHSync();
    PPU_Scanline = 20;
    MapperHSync();
    EXPECT_EQ(K6502_Read(0x5204), 0xC0);
    EXPECT_EQ(K6502_Read(0x5204), 0x00);
}

// End to end: the interrupt handler switches the background set at the compare line, so the
// picture changes colour from the next line on, every frame.
TEST(Mapper5, CompareInterruptSwitchesTheBackgroundMidFrame) {
    ASSERT_TRUE(RunImage(FixturePath("mmc5_irq.nes"), 5));
    auto px = [](int x, int y) { return Headless.frame[y * 256 + x] & 0x3F; };
    int first_changed = -1;
    for (int y = 0; y < 240 && first_changed < 0; ++y)
        if (px(128, y) != 0x16) first_changed = y;
    EXPECT_EQ(first_changed, 101);
    for (int y : {101, 150, 239}) EXPECT_EQ(px(10, y), 0x2A) << y;
    for (int y : {0, 50, 100}) EXPECT_EQ(px(200, y), 0x16) << y;
    // One interrupt per frame once the program has set up (after two vertical blanks).
    EXPECT_GE(RAM[0x10], 2);
    EXPECT_LE(RAM[0x10], 4);
    EXPECT_EQ(RAM[0x11] & 0x80, 0x80) << "the handler saw the compare bit";
}

// A program that writes $40 to $5204 in its reset code and clears I while its handler's RAM
// vector is still empty gets no interrupt there: it gets past its start, and the compare it
// enables later with bit 7 interrupts once a frame.
TEST(Mapper5, EnableWithoutBit7LetsTheProgramStart) {
    ASSERT_TRUE(RunImage(FixturePath("mmc5_irq_enable.nes"), 12));
    EXPECT_EQ(RAM[0x13], 0xA5) << "the program got past its start";
    EXPECT_GE(RAM[0x12], 8) << "NMIs every frame since";
    EXPECT_GE(RAM[0x10], 8) << "one compare interrupt a frame once bit 7 enabled it";
    EXPECT_LE(RAM[0x10], RAM[0x12] + 1);
    EXPECT_EQ(RAM[0x11] & 0x80, 0x80) << "the handler saw the compare bit";
    for (int y : {0, 20, 120, 239}) EXPECT_EQ(Headless.frame[y * 256 + 128] & 0x3F, 0x2A) << y;
}

// The board's own test image: its bank screen, with the background set (banks 8-B) and the
// data row drawn from the banks the program chose. Each cell of those rows must show the same
// glyph as the matching character of the "0123456789AB" legend above them.
TEST(Mapper5, TestImageShowsItsBankScreen) {
    OMBRIX_NEED_ROMS("mappers/mapper5_mmc5test_v2.nes");
    ASSERT_TRUE(RunImage(RomPath("mappers/mapper5_mmc5test_v2.nes"), 120));
    const uint16_t backdrop = Headless.frame[0] & 0x3F;
    auto cell = [backdrop](int x0, int y0) {
        uint64_t bits = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                bits = (bits << 1) | ((Headless.frame[(y0 + y) * 256 + x0 + x] & 0x3F) != backdrop);
        return bits;
    };
    auto legend = [&](int ch) { return cell(144 + 8 * ch, 80); };
    std::set<uint64_t> glyphs;
    for (int ch = 0; ch < 12; ++ch) glyphs.insert(legend(ch));
    ASSERT_EQ(glyphs.size(), 12u) << "the legend shows twelve different glyphs";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cell(152 + 8 * i, 128), legend(8 + i)) << "background bank " << i;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(cell(120 + 8 * i, 136), legend(i)) << "data bank " << i;
    // The sprite row above them: eight different glyphs, from the sprite set.
    std::set<uint64_t> sprites;
    for (int i = 0; i < 8; ++i) sprites.insert(cell(125 + 8 * i, 117) | cell(125 + 8 * i, 121));
    EXPECT_EQ(sprites.size(), 8u);
    EXPECT_EQ(sprites.count(0), 0u);
}

}  // namespace
