// Board framework: total page functions, selection by number, board 0 and the defaults.
#include <gtest/gtest.h>
#include <utility>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The distance from the start of ROM is divided by the 8 KB page size, so the tests compare page
// numbers instead of addresses. The division drops an offset within the page.
int PageOf(const uint8_t *page) { return static_cast<int>((page - ROM) / 0x2000); }
int ChrPageOf(const uint8_t *page) { return static_cast<int>((page - VROM) / 0x400); }

}  // namespace

TEST(PageFunctions, WrapOutOfImagePagesAndKeepInImagePages) {
    ImageLayout layout;
    layout.prg16 = 3;  // 48 KB: six 8 KB pages
    layout.chr8 = 1;   // eight 1 KB pattern pages
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    struct Case {
        uint32_t n;
        int prg, last, chr;
    };
    // Columns: n, the page counted from the start, the page counted back from the last, the
    // pattern page. For n = 8, six program pages give 8 mod 6 = 2, and 5 - 2 = 3 from the end;
    // eight pattern pages give 0. Six is not a power of two, so a bit mask could not do this wrap.
    // 0xFFFFFFFF leaves 3 modulo 6 only when taken as unsigned.
    const Case cases[] = {
        {0, 0, 5, 0}, {1, 1, 4, 1}, {5, 5, 0, 5},   {6, 0, 5, 6},
        {7, 1, 4, 7}, {8, 2, 3, 0}, {255, 3, 2, 7}, {0xFFFFFFFF, 3, 2, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(PageOf(PrgPage8K(c.n)), c.prg);
        EXPECT_EQ(PageOf(PrgLastPage8K(c.n)), c.last);
        EXPECT_EQ(ChrPageOf(ChrPage1K(c.n)), c.chr);
    }
    // Page 8 stays where it is while 17 comes back as page 1, as a wrap at sixteen 1 KB pages
    // gives.
    EXPECT_EQ(PpuRamPage1K(8), PPURAM + 0x2000);
    EXPECT_EQ(PpuRamPage1K(17), PPURAM + 0x400);
}

TEST(PageFunctions, PatternAssignmentWithoutPatternRomDoesNothing) {
    ImageLayout layout;
    layout.chr8 = 0;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    // Page 12 is asked for, but slot 3 must go on showing the fourth kilobyte of pattern RAM.
    Board_SetChrSlot1K(3, 12);
    EXPECT_EQ(PPUBANK[3], PPURAM + 3 * 0x400);
}

TEST(Board0, SixteenKilobytesAppearTwice) {
    ImageLayout layout;
    layout.prg16 = 1;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_EQ(ProgramPages(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(K6502_Read(0xFFFC), 0xF0);  // reset vector of the single bank
    // PC holds the vector's target as soon as the load returns; the 0xF0 read above is its low
    // byte.
    EXPECT_EQ(PC, 0xFFF0);
}

TEST(Board0, ThirtyTwoKilobytesAndPatternRom) {
    ImageLayout layout;
    layout.prg16 = 4;
    layout.chr8 = 2;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_EQ(ProgramPages(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(PatternPages(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(SRAMBANK, SRAM);
}

TEST(Board0, DefaultHooks) {
    ImageLayout layout;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    // With nothing mapped at these addresses, a read gives the high byte of the address: 0x5000
    // reads 0x50.
    EXPECT_EQ(K6502_Read(0x5000), 0x50);
    EXPECT_EQ(K6502_Read(0x4020), 0x40);
    EXPECT_EQ(MapperReadApu(0x4123), 0x41);
    K6502_Write(0x8000, 0x12);  // the ROM is never written
    EXPECT_EQ(ROMBANK0[0], 0);
}

namespace {

// The count lives outside the test because the hook is a plain function and can carry no state of
// its own.
int g_sram_calls;
void CountSram(uint16_t, uint8_t) { ++g_sram_calls; }

}  // namespace

TEST(Board0, BatteryFlagKeepsCartridgeRamWritesFromTheBoard) {
    for (uint8_t flags6 : {uint8_t{0x00}, uint8_t{0x02}}) {
        SCOPED_TRACE(flags6);
        ImageLayout layout;
        layout.flags6 = flags6;
        ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
        g_sram_calls = 0;
        // Set after the load, because loading an image installs the board's hooks.
        MapperSram = CountSram;
        K6502_Write(0x6000, 0x99);
        EXPECT_EQ(SRAM[0], 0x99);
        EXPECT_EQ(g_sram_calls, flags6 ? 0 : 1);
        // Takes CountSram out again, so that it is not left in place for the next pass or a later
        // test.
        Mapper_InstallDefaults();
    }
}

TEST(Selection, AbsentNumberFailsWithItsMessage) {
    ImageLayout layout;
    // The high four bits of flags6 are the low half of the board number: 0xC0 gives 12.
    layout.flags6 = 0xC0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImage(MakeNumberedImage(layout)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mapper #12 is unsupported.\n");
}

// Strictly ascending also rules out a number listed twice. Starting from -1 lets board 0 pass as
// the first entry.
TEST(Selection, TableIsAscendingAndEndsWithMarker) {
    int previous = -1;
    const MapperTable_tag *entry = MapperTable;
    for (; entry->nMapperNo != -1; ++entry) {
        EXPECT_GT(entry->nMapperNo, previous);
        EXPECT_NE(entry->pMapperInit, nullptr);
        previous = entry->nMapperNo;
    }
    EXPECT_EQ(entry->pMapperInit, nullptr);
}

namespace {

std::pair<int, int> g_wiring_seen;
void RecordWiring() { g_wiring_seen = {NMI_Wiring, IRQ_Wiring}; }

}  // namespace

TEST(Selection, LoopRestoresBoard66Wiring) {
    // Board 66 wires its IRQ line low at init; the loop's set-up puts both lines back to 1, so
    // its games get the frame interrupt like every other board's.
    ASSERT_EQ(LoadImage(MakeBoardImage(66, 4, 1)), 0);
    ASSERT_EQ(MapperNo, 66);
    EXPECT_EQ(IRQ_Wiring, 0);
    EXPECT_EQ(IRQ_State, 0);
    Ombrix_Init();
    EXPECT_EQ(IRQ_Wiring, 1);
    EXPECT_EQ(IRQ_State, 1);
    EXPECT_EQ(NMI_Wiring, 1);
    EXPECT_EQ(NMI_State, 1);

    // The same through the loop itself, looked at while it runs.
    ASSERT_EQ(LoadImage(MakeBoardImage(66, 4, 1)), 0);
    // The fresh load has pulled the line low again, so a 1 seen in the callback can only come from
    // Ombrix_Main.
    ASSERT_EQ(IRQ_Wiring, 0);
    Headless_Reset();
    Headless.frames_wanted = 1;
    // Values no wiring takes: if the callback were never called, the last check would fail.
    g_wiring_seen = {-1, -1};
    Headless.on_vblank = RecordWiring;
    Ombrix_Main();
    Headless_Reset();
    EXPECT_EQ(g_wiring_seen, (std::pair<int, int>{1, 1}));
}
