// Board 4: program and pattern layouts, mirroring, and the scanline counter line by line.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>
#include "core/cartridge.h"
#include "core/cheats.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/4.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/counter_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

void LoadBoard4(uint8_t prg16, uint8_t chr8, uint8_t flags = 0) {
    ImageLayout layout;
    layout.prg16 = prg16;
    layout.chr8 = chr8;
    layout.flags6 = static_cast<uint8_t>(0x40 | flags);
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    ASSERT_EQ(MapperWrite, &Map4_Write);
}

// Each row: name, board, P16, C8, header flags, earlier run, writes, program pages,
// pattern slots, name tables.
// clang-format off
const std::vector<BoardCase> kBoard4Cases = {
    // Power-on: pages 0, 1, second-last, last; pattern pages 0-7; header mirroring.
    {"power_on", 4, 8, 16, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal},
    {"power_on_vertical", 4, 8, 16, 0x01, {}, {}, {0, 1, 14, 15}, kChr0, kVertical},
    {"power_on_pattern_ram", 4, 8, 0, 0, {}, {}, {0, 1, 14, 15}, kRamPattern, kHorizontal},
    {"power_on_16k", 4, 1, 1, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},

    // Program registers, reduced modulo the page count.
    {"prg0", 4, 8, 16, 0, {}, {{0x8000, 6}, {0x8001, 3}}, {3, 1, 14, 15}, kChr0, kHorizontal},
    {"prg0_wraps", 4, 8, 16, 0, {},
     {{0x8000, 6}, {0x8001, 17}},
     {1, 1, 14, 15}, kChr0, kHorizontal},
    {"prg1_wraps", 4, 8, 16, 0, {},
     {{0x8000, 7}, {0x8001, 0xFF}},
     {0, 15, 14, 15}, kChr0, kHorizontal},
    {"prg_small_image", 4, 2, 1, 0, {},
     {{0x8000, 6}, {0x8001, 5}, {0x8000, 7}, {0x8001, 6}},
     {1, 2, 2, 3}, kChr0, kHorizontal},
    // Mode bit 6 moves the first register to $C000 at once and brings the fixed page to $8000.
    {"mode_bit6_at_once", 4, 8, 16, 0, {},
     {{0x8000, 6}, {0x8001, 3}, {0x8000, 0x40}},
     {14, 1, 3, 15}, kChr0, kHorizontal},
    {"mode_bit6_prg0", 4, 8, 16, 0, {},
     {{0x8000, 0x46}, {0x8001, 5}},
     {14, 1, 5, 15}, kChr0, kHorizontal},
    {"mode_bit6_prg1", 4, 8, 16, 0, {},
     {{0x8000, 0x47}, {0x8001, 9}},
     {14, 9, 0, 15}, kChr0, kHorizontal},
    {"mode_bit6_back", 4, 8, 16, 0, {},
     {{0x8000, 0x46}, {0x8001, 5}, {0x8000, 0x06}},
     {5, 1, 14, 15}, kChr0, kHorizontal},
    {"prg_on_pattern_ram", 4, 8, 0, 0, {},
     {{0x8000, 0x46}, {0x8001, 4}},
     {14, 1, 4, 15}, kRamPattern, kHorizontal},

    // Pattern registers: 2 KB banks drop bit 0, every page wraps on its own.
    {"chr01_odd_value", 4, 8, 16, 0, {},
     {{0x8000, 0}, {0x8001, 0x13}},
     {0, 1, 14, 15}, {0x12, 0x13, 2, 3, 4, 5, 6, 7}, kHorizontal},
    {"chr23", 4, 8, 16, 0, {},
     {{0x8000, 1}, {0x8001, 0x21}},
     {0, 1, 14, 15}, {0, 1, 0x20, 0x21, 4, 5, 6, 7}, kHorizontal},
    {"chr4_to_7", 4, 8, 16, 0, {},
     {{0x8000, 2}, {0x8001, 10}, {0x8000, 3}, {0x8001, 11}, {0x8000, 4}, {0x8001, 12},
      {0x8000, 5}, {0x8001, 13}},
     {0, 1, 14, 15}, {0, 1, 2, 3, 10, 11, 12, 13}, kHorizontal},
    {"chr_ff_wraps", 4, 8, 16, 0, {},
     {{0x8000, 2}, {0x8001, 0xFF}, {0x8000, 0}, {0x8001, 0xFF}},
     {0, 1, 14, 15}, {126, 127, 2, 3, 127, 5, 6, 7}, kHorizontal},
    {"chr_small_rom_wraps", 4, 8, 1, 0, {},
     {{0x8000, 1}, {0x8001, 0x0C}, {0x8000, 5}, {0x8001, 9}},
     {0, 1, 14, 15}, {0, 1, 4, 5, 4, 5, 6, 1}, kHorizontal},
    // Bit 7 swaps the halves at once, and bank writes then land in the swapped places.
    {"invert_at_once", 4, 8, 16, 0, {},
     {{0x8000, 0x80}},
     {0, 1, 14, 15}, {4, 5, 6, 7, 0, 1, 2, 3}, kHorizontal},
    {"invert_then_chr01", 4, 8, 16, 0, {},
     {{0x8000, 0x80}, {0x8001, 0x20}},
     {0, 1, 14, 15}, {4, 5, 6, 7, 0x20, 0x21, 2, 3}, kHorizontal},
    {"invert_twice", 4, 8, 16, 0, {},
     {{0x8000, 0x80}, {0x8000, 0x00}},
     {0, 1, 14, 15}, kChr0, kHorizontal},
    // Without pattern ROM the pattern writes are dropped and the RAM stays in order.
    {"pattern_ram_ignores_chr", 4, 8, 0, 0, {},
     {{0x8000, 0}, {0x8001, 0x13}, {0x8000, 2}, {0x8001, 5}, {0x8000, 0x80}},
     {0, 1, 14, 15}, kRamPattern, kHorizontal},

    // Mirroring: bit 0 alone, not on four-screen cartridges.
    {"mirroring_vertical", 4, 8, 16, 0, {}, {{0xA000, 0}}, {0, 1, 14, 15}, kChr0, kVertical},
    {"mirroring_horizontal", 4, 8, 16, 0x01, {}, {{0xA000, 1}}, {0, 1, 14, 15}, kChr0, kHorizontal},
    {"mirroring_high_bits_ignored", 4, 8, 16, 0x01, {},
     {{0xA000, 0xFF}, {0xA000, 0xFE}},
     {0, 1, 14, 15}, kChr0, kVertical},
    {"mirroring_four_screen", 4, 8, 16, 0x08, {},
     {{0xA000, 0}},
     {0, 1, 14, 15}, kChr0, kHorizontal},
    {"ram_control_changes_nothing", 4, 8, 16, 0, {},
     {{0xA001, 0x80}, {0xA001, 0x00}},
     {0, 1, 14, 15}, kChr0, kHorizontal},

    // Every address with the same bits 15-13 and 0 reaches the same register.
    {"alias_9fff_bank_data", 4, 8, 16, 0, {},
     {{0x8000, 6}, {0x9FFF, 3}},
     {3, 1, 14, 15}, kChr0, kHorizontal},
    {"alias_9ffe_bank_select", 4, 8, 16, 0, {},
     {{0x9FFE, 0xC0}},
     {14, 1, 0, 15}, {4, 5, 6, 7, 0, 1, 2, 3}, kHorizontal},
    {"alias_bffe_mirroring", 4, 8, 16, 0x01, {}, {{0xBFFE, 1}}, {0, 1, 14, 15}, kChr0, kHorizontal},
    {"counter_registers_leave_banks", 4, 8, 16, 0, {},
     {{0xC000, 7}, {0xC001, 0}, {0xE000, 0}, {0xE001, 0}, {0xFFFF, 0}},
     {0, 1, 14, 15}, kChr0, kHorizontal},

};
// clang-format on

}  // namespace

BOARD_CASES(Board4Layout, kBoard4Cases);

namespace {

TEST(Board4, PowerOnState) {
    LoadBoard4(8, 16);
    EXPECT_EQ(MapperHSync, &Map4_HSync);
    EXPECT_EQ(MapperSram, &Map0_Sram);
    EXPECT_EQ(MapperApu, &Map0_Apu);
    EXPECT_EQ(SRAMBANK, SRAM);
    EXPECT_EQ(std::vector<uint32_t>({Map4_Prg0, Map4_Prg1, Map4_Chr01, Map4_Chr23, Map4_Chr4,
                                     Map4_Chr5, Map4_Chr6, Map4_Chr7}),
              std::vector<uint32_t>({0, 1, 0, 2, 4, 5, 6, 7}));
    EXPECT_EQ(Map4_IRQ_Enable | Map4_IRQ_Cnt | Map4_IRQ_Latch | Map4_IRQ_Request |
                  Map4_IRQ_Present | Map4_IRQ_Present_Vbl,
              0);
}

// The pattern slots and their decoded pages as the six registers and the select say, from
// scratch: what a bank-data write must leave whichever slots it moved itself.
void ExpectSlotsFollowRegisters(const char *when) {
    SCOPED_TRACE(when);
    uint32_t slots[8];
    Mmc3like_PatternSlots(Map4_Regs[0], Map4_Chr01, Map4_Chr23, Map4_Chr4, Map4_Chr5, Map4_Chr6,
                          Map4_Chr7, slots);
    const std::vector<uint8_t *> banks(PPUBANK, PPUBANK + 8);
    std::vector<uint8_t *> expected;
    for (uint32_t page : slots) expected.push_back(ChrPage1K(page));
    ASSERT_EQ(banks, expected);
    for (int p = 0; p < 8; ++p) EXPECT_EQ(pbyPrevBank[p], PPUBANK[p]) << "slot " << p;
}

// Random selects and bank data, a state saved and loaded between switches: after every write
// each slot shows its register's page and is decoded, as when all eight were set anew.
TEST(Board4, BankWritesMoveOnlyTheirSlotsAndAgreeWithAFullRecount) {
    LoadBoard4(8, 16);
    std::mt19937 rng(4);
    std::vector<uint8_t> saved;
    for (int i = 0; i < 400; ++i) {
        K6502_Write(0x8000, static_cast<uint8_t>(rng() & 0x87));
        K6502_Write(0x8001, static_cast<uint8_t>(rng()));
        ExpectSlotsFollowRegisters("after a write");
        if (i == 100) {
            saved.resize(Snapshot_MemorySize());
            ASSERT_TRUE(Snapshot_SaveMemory(saved.data(), saved.size()));
        }
        if (i == 250) {
            ASSERT_TRUE(Snapshot_LoadMemory(saved.data(), saved.size()));
            ExpectSlotsFollowRegisters("after the load");
        }
    }
}

TEST(Board4, RegistersRecordEveryWrite) {
    LoadBoard4(8, 0);
    const uint16_t addrs[8] = {0x8000, 0x8001, 0xA000, 0xA001, 0xC000, 0xC001, 0xE000, 0xE001};
    for (int i = 0; i < 8; ++i) K6502_Write(addrs[i] | 0x1F0E, static_cast<uint8_t>(0x10 + i));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Map4_Regs[i], 0x10 + i) << "register " << i;
    // On pattern RAM a pattern bank-data write is only recorded.
    EXPECT_EQ(Map4_Chr01 | Map4_Chr23 | Map4_Chr4 | Map4_Chr5 | Map4_Chr6 | Map4_Chr7, 0u);
}

// --- Stores made by the processor, which may hold a run of pattern stores back. ---

// One access of a program run from work RAM: a store (LDA #value, STA address) or a load
// (LDA address).
struct Access {
    bool store;
    uint16_t addr;
    uint8_t value = 0;
};
Access Store(uint16_t addr, uint8_t value) { return {true, addr, value}; }
Access Load(uint16_t addr) { return {false, addr}; }

// Runs the accesses as one burst from $0200 that ends with the last of them; returns A.
uint8_t RunAccesses(const std::vector<Access> &accesses) {
    uint16_t at = 0x0200;
    int cycles = 0;
    for (const Access &a : accesses) {
        const uint8_t lo = static_cast<uint8_t>(a.addr), hi = static_cast<uint8_t>(a.addr >> 8);
        if (a.store) {
            for (uint8_t byte : {uint8_t{0xA9}, a.value, uint8_t{0x8D}, lo, hi}) RAM[at++] = byte;
            cycles += 6;
        } else {
            for (uint8_t byte : {uint8_t{0xAD}, lo, hi}) RAM[at++] = byte;
            cycles += 4;
        }
    }
    PC = 0x0200;
    g_wPassedClocks = 0;
    K6502_Step(static_cast<uint16_t>(cycles));
    EXPECT_EQ(PC, at);
    return A;
}

struct ProcessorCase {
    const char *name;
    std::vector<Access> accesses;
    int a;           // what the last load leaves in A
    Pages chr;       // the pattern slots after the burst
    Pages prg = {};  // the program windows, when the case moves them
};

// What a load inside the burst reads and what the burst leaves: a held-back pattern store must
// be made before anything that can see it, and a program store never waits.
const ProcessorCase kProcessorCases[] = {
    {"the last of a run of pattern stores stays",
     {Store(0x8000, 2), Store(0x8001, 9), Store(0x8001, 10), Store(0x9FFF, 11), Load(0x8000)},
     0,
     {0, 1, 2, 3, 11, 5, 6, 7}},
    {"a $2007 read sees the pattern store before it",
     {Store(0x8000, 2), Store(0x2006, 0x10), Store(0x2006, 0x00), Store(0x8001, 9), Load(0x2007),
      Load(0x2007)},
     9,
     {0, 1, 2, 3, 9, 5, 6, 7}},
    {"a program store shows at once",
     {Store(0x8000, 6), Store(0x8001, 3), Load(0x8000)},
     3,
     kChr0,
     {3, 1, 14, 15}},
    {"a program store after a run of pattern stores",
     {Store(0x8000, 2), Store(0x8001, 9), Store(0x8001, 10), Store(0x8000, 7), Store(0x8001, 5),
      Load(0xA000)},
     5,
     {0, 1, 2, 3, 10, 5, 6, 7},
     {0, 5, 14, 15}},
    {"a select between pattern stores keeps each on its register",
     {Store(0x8000, 2), Store(0x8001, 9), Store(0x8000, 3), Store(0x8001, 12), Load(0x8000)},
     0,
     {0, 1, 2, 3, 9, 12, 6, 7}},
    {"an inverting select after a held-back store",
     {Store(0x8000, 2), Store(0x8001, 9), Store(0x8000, 0x82), Load(0x8000)},
     0,
     {9, 5, 6, 7, 0, 1, 2, 3}},
};

class Board4Processor : public testing::TestWithParam<ProcessorCase> {};

// Also with a cheat active (on a page the case never reads), which runs the other build of
// the burst.
TEST_P(Board4Processor, LoadsAndSlots) {
    const ProcessorCase &c = GetParam();
    for (bool cheat : {false, true}) {
        SCOPED_TRACE(cheat ? "with a cheat" : "without cheats");
        LoadBoard4(8, 16);
        Cheat patch;
        patch.address = 0xF000;
        Cheats_Set(cheat ? std::vector<Cheat>{patch} : std::vector<Cheat>{});
        ASSERT_EQ(Cheats_Pages != 0, cheat);
        EXPECT_EQ(RunAccesses(c.accesses), c.a);
        EXPECT_EQ(PatternSlots(), c.chr);
        if (!c.prg.empty()) {
            EXPECT_EQ(ProgramWindowPages(), c.prg);
        }
        Cheats_Set({});
    }
}

std::string ProcessorCaseName(const testing::TestParamInfo<ProcessorCase> &row) {
    return TestNameOf(row.param.name);
}

INSTANTIATE_TEST_SUITE_P(Rows, Board4Processor, testing::ValuesIn(kProcessorCases),
                         ProcessorCaseName);

// A state loaded between bursts may point the select at a program register: the next burst
// must not hold back a store the last one could.
TEST(Board4, ASelectLoadedBetweenBurstsDecidesWhatWaits) {
    LoadBoard4(8, 16);
    K6502_Write(0x8000, 6);
    std::vector<uint8_t> saved(Snapshot_MemorySize());
    ASSERT_TRUE(Snapshot_SaveMemory(saved.data(), saved.size()));
    RunAccesses({Store(0x8000, 2)});
    ASSERT_TRUE(Snapshot_LoadMemory(saved.data(), saved.size()));
    EXPECT_EQ(RunAccesses({Store(0x8001, 3), Load(0x8000)}), 3);
}

// --- The scanline counter, driven line by line as the loop drives it. ---

// Latch N, reload and enable, all written on one line.
std::vector<LineWrite> Arm(int line, uint8_t latch) {
    return {{line, 0xC000, latch}, {line, 0xC001, 0}, {line, 0xE001, 0}};
}

// The rendering bits r1 set first thing on the run's first line, then the writes.
std::vector<LineWrite> Shown(uint8_t r1, int first_line, const std::vector<LineWrite> &writes) {
    return Join(At(first_line, {{0x2001, r1}}), writes);
}

// The interrupt handler's writes after each request: $E000 and $E001.
const std::vector<Poke> kAcknowledge = {{0xE000, 0}, {0xE001, 0}};

const CounterCase kCounterCases[] = {
    // Reload on line k with latch N: request at the end of line k + N, then every N + 1 lines
    // because the reloading line does not count.
    {"reload_visible", 4, Shown(0x18, 10, Arm(10, 5)), 10, 21, kAcknowledge, {15, 21, 27}},
    {"sprites_only_count", 4, Shown(0x10, 10, Arm(10, 5)), 10, 21, kAcknowledge, {15, 21, 27}},
    {"background_only_count",
     4,
     Shown(0x08, 100, Arm(100, 1)),
     100,
     6,
     kAcknowledge,
     {101, 103, 105}},
    // A reload in vertical blank is applied on line 0, which also counts.
    {"reload_vblank", 4, Shown(0x18, 250, Arm(250, 4)), 250, 24, kAcknowledge, {3, 8}},
    {"reload_vblank_latch1", 4, Shown(0x18, 245, Arm(245, 1)), 245, 23, kAcknowledge, {0, 2, 4}},
    // Latch 0: every counted line requests.
    {"latch0", 4, Shown(0x18, 10, Arm(10, 0)), 10, 6, kAcknowledge, {10, 11, 12, 13, 14, 15}},
    // From power-on the counter is 0 with nothing pending, so the first counted line expires.
    {"power_on_expires_first",
     4,
     Shown(0x18, 0, {{0, 0xC000, 3}, {0, 0xE001, 0}}),
     0,
     10,
     kAcknowledge,
     {0, 4, 8}},
    // Vertical blank lines are not counted: a reload on line 238 with latch 3 expires on line 1.
    {"visible_lines_only", 4, Shown(0x18, 238, Arm(238, 3)), 238, 31, kAcknowledge, {1, 5}},
    // A new reload restarts the count with the latch it finds; a latch write alone does not.
    {"reload_restarts",
     4,
     Shown(0x18, 10, Join(Arm(10, 5), {{13, 0xC000, 2}, {13, 0xC001, 0}})),
     10,
     10,
     kAcknowledge,
     {15, 18}},
    {"latch_write_waits_for_reload",
     4,
     Shown(0x18, 10, Join(Arm(10, 5), {{12, 0xC000, 1}})),
     10,
     10,
     kAcknowledge,
     {15, 17, 19}},
    // Unacknowledged, the request repeats every line, vertical blank included.
    {"request_repeats",
     4,
     Shown(0x18, 237, Arm(237, 1)),
     237,
     9,
     {},
     {238, 239, 240, 241, 242, 243, 244, 245}},
    // $E000 ends the request and the counting goes on disabled (reloading after zero);
    // $E001 enables again without touching the counter.
    {"disable_keeps_counting",
     4,
     Shown(0x18, 10, Join(Arm(10, 3), {{17, 0xE000, 0}, {22, 0xE001, 0}})),
     10,
     20,
     {},
     {13, 14, 15, 16, 25, 26, 27, 28, 29}},
    // Rendering off: no counting and no reload until the first counted line.
    {"rendering_off_waits",
     4,
     Shown(0x00, 10, Join(Arm(10, 2), {{20, 0x2001, 0x08}})),
     10,
     15,
     kAcknowledge,
     {22}},
    {"rendering_off_never_requests", 4, Shown(0x00, 10, Arm(10, 0)), 10, 263, kAcknowledge, {}},
};

// The writes of a case are made on every pass over their line.
void CheckBoard4Case(const CounterCase &c) {
    LoadBoard4(8, 16);
    EXPECT_EQ(RequestLines(c.writes, c.first_line, c.lines, c.acknowledge), c.requests);
}

COUNTER_CASES(Board4Counter, RequestsOnExpectedLines, kCounterCases, CheckBoard4Case);

// Acknowledging ends the board's request, not an interrupt the CPU has not taken yet.
TEST(Board4, DisableLeavesPendingInterrupt) {
    LoadBoard4(8, 16);
    K6502_Write(0x2001, 0x18);
    PPU_Scanline = 5;
    K6502_Write(0xC000, 0);
    K6502_Write(0xC001, 0);
    K6502_Write(0xE001, 0);
    IRQ_State = 1;
    MapperHSync();
    ASSERT_EQ(Map4_IRQ_Request, 0xFF);
    ASSERT_EQ(IRQ_State, 0);
    K6502_Write(0xE000, 0);
    EXPECT_EQ(Map4_IRQ_Request, 0);
    EXPECT_EQ(IRQ_State, 0);
}

// A reload written in vertical blank cancels a reload pending from the visible lines.
TEST(Board4, VblankReloadReplacesVisibleOne) {
    LoadBoard4(8, 16);
    PPU_Scanline = 100;
    K6502_Write(0xC001, 0);
    EXPECT_EQ(Map4_IRQ_Present, 0xFF);
    PPU_Scanline = 240;
    K6502_Write(0xC001, 0);
    EXPECT_EQ(Map4_IRQ_Present, 0);
    EXPECT_EQ(Map4_IRQ_Present_Vbl, 0xFF);
}

}  // namespace

// --- A real game on this board ---

namespace {

int CountColour(int first_row, int rows, uint16_t colour) {
    int n = 0;
    for (int i = first_row * 256; i < (first_row + rows) * 256; ++i)
        n += (Headless.frame[i] & 0x3F) == colour;
    return n;
}

void RunBladeBuster(uint32_t frames, std::vector<Headless_InputStep> input) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.input = std::move(input);
    ASSERT_EQ(Ombrix_Load(RomPath("demos/mapper4_blade_buster.nes").c_str()), 0);
    Ombrix_Main();
}

constexpr uint32_t kStart = 1u << 3;

}  // namespace

// The title: the game's name in its cyan-to-orange gradient over black.
TEST(Board4Images, TitleScreen) {
    OMBRIX_NEED_ROMS("demos/mapper4_blade_buster.nes");
    RunBladeBuster(300, {});
    EXPECT_GT(CountColour(0, 240, 0x0F), 256 * 240 / 2);
    for (uint16_t colour : {0x06, 0x1C, 0x27, 0x30, 0x3C})
        EXPECT_GT(CountColour(0, 240, colour), 1000) << "colour " << colour;
}

// In play, the score bar at the bottom is drawn after an interrupt from the scanline counter;
// without it the playfield would fill those lines.
TEST(Board4Images, ScoreBarBelowPlayfield) {
    OMBRIX_NEED_ROMS("demos/mapper4_blade_buster.nes");
    RunBladeBuster(600, {{200, kStart}, {210, 0}});
    EXPECT_GT(CountColour(224, 16, 0x03), 300);
    EXPECT_GT(CountColour(224, 16, 0x33), 300);
    EXPECT_GT(CountColour(224, 16, 0x0F), 2000);
}
