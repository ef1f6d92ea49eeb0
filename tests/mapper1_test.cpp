// Board 1: serial loading, the program and pattern layouts, the large-program variants.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/1.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A CPU write: one store, or five stores to the same address that load a whole register
// (bit 0 of the value first). Rows join them with Then.
std::vector<Poke> W(uint16_t addr, uint8_t value) { return {{addr, value}}; }
std::vector<Poke> S(uint16_t addr, uint8_t value) { return Serial(addr, value); }
void Apply(const std::vector<Poke> &writes) {
    for (const Poke &w : writes) K6502_Write(w.addr, w.value);
}

void LoadBoard1(uint8_t prg16, uint8_t chr8, bool vertical = false) {
    ImageLayout layout;
    layout.prg16 = prg16;
    layout.chr8 = chr8;
    layout.flags6 = static_cast<uint8_t>(0x10 | (vertical ? 1 : 0));
    Map1_ClearCarriedState();
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    ASSERT_EQ(MapperWrite, &Map1_Write);
}

// Control values.
constexpr uint8_t kFixLast = 0x0C;   // 16 KB mode, last 16 KB fixed (the power-on value)
constexpr uint8_t kFixFirst = 0x08;  // 16 KB mode, first 16 KB fixed
constexpr uint8_t k32K = 0x00;
constexpr uint8_t kChr4K = 0x10;

// Each row: name, board, P16, C8, header flags, earlier run, writes, program pages,
// pattern slots, name tables.
// clang-format off
const std::vector<BoardCase> kBoard1Cases = {
    // Power-on: the first and last 16 KB of the first 256 KB, pattern ROM pages 0-7 (pattern RAM
    // where the image has none), header mirroring.
    {"power_on_128k", 1, 8, 16, 0, {}, {}, {0, 1, 14, 15}, kChr0, kHorizontal},
    {"power_on_vertical", 1, 8, 16, 0x01, {}, {}, {0, 1, 14, 15}, kChr0, kVertical},
    {"power_on_32k", 1, 2, 1, 0, {}, {}, {0, 1, 2, 3}, kChr0, kHorizontal},
    {"power_on_16k", 1, 1, 1, 0, {}, {}, {0, 1, 0, 1}, kChr0, kHorizontal},
    {"power_on_512k", 1, 32, 0, 0, {}, {}, {0, 1, 30, 31}, kRamPattern, kHorizontal},
    {"power_on_1024k", 1, 64, 0, 0, {}, {}, {0, 1, 30, 31}, kRamPattern, kHorizontal},
    // Only the low 5 bits of a bank count, even where the last page lies beyond 256 KB.
    {"power_on_2048k", 1, 128, 0, 0, {}, {}, {0, 1, 30, 31}, kRamPattern, kHorizontal},

    // Serial loading: bits 1, 0, 1, 1, 0 give 13; pages 26 and 27 wrap to 10 and 11.
    {"serial_13_fix_last", 1, 8, 16, 0, {},
     Then({W(0xE000, 1), W(0xE000, 0), W(0xE000, 1), W(0xE000, 1), W(0xE000, 0)}),
     {10, 11, 14, 15}, kChr0, kHorizontal},
    {"four_bits_load_nothing", 1, 8, 16, 0, {},
     Then({W(0xE000, 1), W(0xE000, 1), W(0xE000, 1), W(0xE000, 1)}),
     {0, 1, 14, 15}, kChr0, kHorizontal},
    // A write to another register restarts the count: $A000 needs five writes of its own.
    {"other_register_restarts", 1, 8, 16, 0, {},
     Then({W(0x8000, 1), W(0x8000, 1), W(0x8000, 1), W(0x8000, 1), W(0xA000, 1), W(0xA000, 0),
           W(0xA000, 0), W(0xA000, 0)}),
     {0, 1, 14, 15}, kChr0, kHorizontal},
    {"other_register_loads_after_five", 1, 8, 16, 0, {},
     Then({W(0x8000, 1), W(0x8000, 1), W(0x8000, 1), W(0x8000, 1), W(0xA000, 1), W(0xA000, 0),
           W(0xA000, 0), W(0xA000, 0), W(0xA000, 0)}),
     {0, 1, 14, 15}, {4, 5, 6, 7, 8, 9, 10, 11}, kHorizontal},
    // Only address bits 13-14 pick the register.
    {"same_register_any_address", 1, 8, 16, 0, {},
     Then({W(0x8000, 0), W(0x9FFF, 1), W(0x8123, 0), W(0x9000, 0), W(0x8000, 0)}),
     {0, 1, 14, 15}, kChr0, kVertical},
    {"register3_at_ffff", 1, 8, 16, 0, {},
     Then({S(0xFFFF, 2)}),
     {4, 5, 14, 15}, kChr0, kHorizontal},
    // Bit 7 drops the collected bits and leaves the control register alone.
    {"reset_bit_discards", 1, 8, 16, 0, {},
     Then({W(0xE000, 1), W(0xE000, 1), W(0xE000, 0x80), S(0xE000, 2)}),
     {4, 5, 14, 15}, kChr0, kHorizontal},
    {"reset_bit_keeps_control", 1, 8, 16, 0, {},
     Then({S(0x8000, k32K), W(0x8000, 0x80), S(0xE000, 1)}),
     {2, 3, 4, 5}, kChr0, kScreenA},

    // Control: mirroring at once, the program mode only with the next register-3 load.
    {"mirroring_0_one_screen_first", 1, 8, 16, 0, {},
     Then({S(0x8000, 0x0C)}),
     {0, 1, 14, 15}, kChr0, kScreenA},
    {"mirroring_1_one_screen_second", 1, 8, 16, 0, {},
     Then({S(0x8000, 0x0D)}),
     {0, 1, 14, 15}, kChr0, kScreenB},
    {"mirroring_2_vertical", 1, 8, 16, 0, {},
     Then({S(0x8000, 0x0E)}),
     {0, 1, 14, 15}, kChr0, kVertical},
    {"mirroring_3_horizontal", 1, 8, 16, 0x01, {},
     Then({S(0x8000, 0x0F)}),
     {0, 1, 14, 15}, kChr0, kHorizontal},
    {"mode_waits_for_register3", 1, 8, 16, 0, {},
     Then({S(0x8000, kFixFirst | 2)}),
     {0, 1, 14, 15}, kChr0, kVertical},
    {"fix_first", 1, 8, 16, 0, {},
     Then({S(0x8000, kFixFirst | 2), S(0xE000, 3)}),
     {0, 1, 6, 7}, kChr0, kVertical},
    // 32 KB mode starts at the 16 KB unit of the whole register; pages wrap one by one.
    {"32k_odd_unit", 1, 8, 16, 0, {},
     Then({S(0x8000, k32K), S(0xE000, 3)}),
     {6, 7, 8, 9}, kChr0, kScreenA},
    {"32k_wraps_per_page", 1, 8, 16, 0, {},
     Then({S(0x8000, k32K), S(0xE000, 15)}),
     {14, 15, 0, 1}, kChr0, kScreenA},
    {"fix_last_high_bank", 1, 8, 16, 0, {},
     Then({S(0xE000, 0x1F)}),
     {14, 15, 14, 15}, kChr0, kHorizontal},
    {"fix_last_small_image", 1, 2, 1, 0, {},
     Then({S(0xE000, 1)}),
     {2, 3, 2, 3}, kChr0, kHorizontal},

    // Pattern ROM: 8 KB mode from 4 KB unit B, 4 KB mode in two halves, register 2 only in 4 KB.
    {"chr8k_unit_1", 1, 8, 16, 0, {},
     Then({S(0xA000, 1)}),
     {0, 1, 14, 15}, {4, 5, 6, 7, 8, 9, 10, 11}, kHorizontal},
    {"chr8k_wraps_per_page", 1, 8, 16, 0, {},
     Then({S(0xA000, 0x1F)}),
     {0, 1, 14, 15}, {124, 125, 126, 127, 0, 1, 2, 3}, kHorizontal},
    {"chr8k_ignores_register2", 1, 8, 16, 0, {},
     Then({S(0xC000, 3)}),
     {0, 1, 14, 15}, kChr0, kHorizontal},
    {"chr4k_low_half", 1, 8, 16, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xA000, 1)}),
     {0, 1, 14, 15}, {4, 5, 6, 7, 4, 5, 6, 7}, kScreenA},
    {"chr4k_both_halves", 1, 8, 16, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xA000, 1), S(0xC000, 5)}),
     {0, 1, 14, 15}, {4, 5, 6, 7, 20, 21, 22, 23}, kHorizontal},
    {"chr4k_small_rom_wraps", 1, 8, 2, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xA000, 6), S(0xC000, 5)}),
     {0, 1, 14, 15}, {8, 9, 10, 11, 4, 5, 6, 7}, kHorizontal},

    // Pattern RAM: register 1 switches nothing, register 2 picks PPURAM pages in 4 KB mode;
    // banks 2 and 3 share pages with the name tables, 4-7 wrap onto the first 16 pages.
    {"ram_register1_ignored", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xA000, 1)}),
     {0, 1, 14, 15}, kRamPattern, kHorizontal},
    {"ram_register2_bank1", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 1)}),
     {0, 1, 14, 15}, kRamPattern, kHorizontal},
    {"ram_register2_bank0", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 0)}),
     {0, 1, 14, 15}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kHorizontal},
    {"ram_register2_bank2", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 2)}),
     {0, 1, 14, 15},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(8), Ram(9), Ram(10), Ram(11)}, kHorizontal},
    {"ram_register2_bank3", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 3)}),
     {0, 1, 14, 15},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(12), Ram(13), Ram(14), Ram(15)}, kHorizontal},
    {"ram_register2_bank4_wraps", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 4)}),
     {0, 1, 14, 15}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kHorizontal},
    {"ram_register2_bank7_wraps", 1, 8, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K | 3), S(0xC000, 0x1F)}),
     {0, 1, 14, 15},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(12), Ram(13), Ram(14), Ram(15)}, kHorizontal},
    {"ram_register2_8k_mode", 1, 8, 0, 0, {},
     Then({S(0xC000, 2)}),
     {0, 1, 14, 15}, kRamPattern, kHorizontal},

    // 512 KB: register 1 bit 4 picks the 256 KB block on pattern RAM; the upper banks keep
    // their pages in 32 KB mode, and the first-fixed mode leaves the banks alone.
    {"512k_second_block", 1, 32, 0, 0, {},
     Then({S(0xA000, 0x10)}),
     {32, 33, 62, 63}, kRamPattern, kHorizontal},
    {"512k_block_and_bank", 1, 32, 0, 0, {},
     Then({S(0xA000, 0x10), S(0xE000, 2)}),
     {36, 37, 62, 63}, kRamPattern, kHorizontal},
    {"512k_back_to_first_block", 1, 32, 0, 0, {},
     Then({S(0xA000, 0x10), S(0xA000, 0)}),
     {0, 1, 30, 31}, kRamPattern, kHorizontal},
    {"512k_high_bank_in_block", 1, 32, 0, 0, {},
     Then({S(0xE000, 0x1F), S(0xA000, 0x10)}),
     {62, 63, 62, 63}, kRamPattern, kHorizontal},
    {"512k_32k_keeps_upper", 1, 32, 0, 0, {},
     Then({S(0x8000, k32K), S(0xE000, 2)}),
     {4, 5, 30, 31}, kRamPattern, kScreenA},
    {"512k_fix_first_unchanged", 1, 32, 0, 0, {},
     Then({S(0x8000, kFixFirst), S(0xE000, 2)}),
     {0, 1, 30, 31}, kRamPattern, kScreenA},
    {"512k_with_chr_rom_switches_pattern", 1, 32, 16, 0, {},
     Then({S(0xA000, 0x10)}),
     {0, 1, 30, 31}, {64, 65, 66, 67, 68, 69, 70, 71}, kHorizontal},

    // 1024 KB: in 8 KB pattern mode register 1 bit 4 gives block 3 at once.
    {"1024k_8k_mode_block3", 1, 64, 0, 0, {},
     Then({S(0xA000, 0x10)}),
     {96, 97, 126, 127}, kRamPattern, kHorizontal},
    {"1024k_8k_mode_block0", 1, 64, 0, 0, {},
     Then({S(0xA000, 0x10), S(0xA000, 0x00)}),
     {0, 1, 30, 31}, kRamPattern, kHorizontal},
    {"1024k_never_switches_pattern", 1, 64, 16, 0, {},
     Then({S(0xA000, 0x01)}),
     {0, 1, 30, 31}, kChr0, kHorizontal},
    // In 4 KB pattern mode the block moves on the second of two qualifying loads.
    {"1024k_4k_first_load_waits", 1, 64, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xA000, 0x10)}),
     {0, 1, 30, 31}, kRamPattern, kScreenA},
    {"1024k_4k_second_load_moves", 1, 64, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xA000, 0x10), S(0xA000, 0x10)}),
     {32, 33, 62, 63}, kRamPattern, kScreenA},
    {"1024k_register1_then_2", 1, 64, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xA000, 0x10), S(0xC000, 0x10)}),
     {96, 97, 126, 127},
     {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kScreenA},
    {"1024k_register2_then_1", 1, 64, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xC000, 0x10), S(0xA000, 0x00)}),
     {64, 65, 94, 95}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kScreenA},
    {"1024k_register2_twice", 1, 64, 0, 0, {},
     Then({S(0x8000, kFixLast | kChr4K), S(0xC000, 0x10), S(0xC000, 0x11)}),
     {64, 65, 94, 95}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(4), Ram(5), Ram(6), Ram(7)}, kScreenA},
    // Register 2 counts only in 16 KB program mode, register 1 then ignores its bit 4.
    {"1024k_register2_needs_16k_mode", 1, 64, 0, 0, {},
     Then({S(0x8000, k32K | kChr4K), S(0xC000, 0x10), S(0xC000, 0x10)}),
     {0, 1, 30, 31}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kScreenA},
    {"1024k_32k_mode_pair_of_register1", 1, 64, 0, 0, {},
     Then({S(0x8000, k32K | kChr4K), S(0xC000, 0x10), S(0xA000, 0x10), S(0xA000, 0x10)}),
     {32, 33, 62, 63}, {Ram(0), Ram(1), Ram(2), Ram(3), Ram(0), Ram(1), Ram(2), Ram(3)}, kScreenA},

};
// clang-format on

}  // namespace

BOARD_CASES_FRESH(Board1Layout, kBoard1Cases, Map1_ClearCarriedState);

namespace {

TEST(Board1, PowerOnRegisters) {
    LoadBoard1(8, 16);
    EXPECT_EQ(Map1_Regs[0], 0x0C);
    EXPECT_EQ(Map1_Regs[1] | Map1_Regs[2] | Map1_Regs[3], 0);
    EXPECT_EQ(Map1_Cnt, 0u);
    EXPECT_EQ(Map1_Latch, 0);
    EXPECT_EQ(Map1_Size, 0u);
    EXPECT_EQ(SRAMBANK, SRAM);
    EXPECT_EQ(MapperHSync, &Map0_HSync);
    EXPECT_EQ(MapperSram, &Map0_Sram);
}

TEST(Board1, ResetBitLeavesControlRegister) {
    LoadBoard1(8, 16);
    K6502_Write(0x8000, 1);
    K6502_Write(0x8000, 0x80);
    EXPECT_EQ(Map1_Regs[0], 0x0C);
    EXPECT_EQ(Map1_Cnt, 0u);
    EXPECT_EQ(Map1_Latch, 0);
}

// A 512 KB block change moves the windows without touching the bank variables.
TEST(Board1, BlockChangeKeepsBankVariables) {
    LoadBoard1(32, 0);
    Apply(S(0xE000, 2));
    Apply(S(0xA000, 0x10));
    EXPECT_EQ(Map1_256K_base, 1u);
    EXPECT_EQ(std::vector<uint32_t>({Map1_bank1, Map1_bank2, Map1_bank3, Map1_bank4}),
              std::vector<uint32_t>({4, 5, 30, 31}));
}

TEST(Board1, SwapTogglesOnQualifyingLoads) {
    LoadBoard1(64, 0);
    Apply(S(0x8000, kFixLast | kChr4K));
    Apply(S(0xA000, 0x10));
    EXPECT_EQ(Map1_swap, 1u);
    EXPECT_EQ(Map1_256K_base, 0u);
    Apply(S(0xC000, 0x00));
    EXPECT_EQ(Map1_swap, 0u);
    EXPECT_EQ(Map1_256K_base, 1u);
}

// The address of the last write outlives a reset; the helper brings back its start value.
TEST(Board1, LastWriteAddressSurvivesReset) {
    LoadBoard1(8, 16);
    K6502_Write(0xC123, 0x80);
    ImageLayout layout;
    layout.prg16 = 8;
    layout.chr8 = 16;
    layout.flags6 = 0x10;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_EQ(Map1_Last_Write_Addr, 0xC123);
    Map1_ClearCarriedState();
    EXPECT_EQ(Map1_Last_Write_Addr, 0);
}

}  // namespace

// --- Real programs on this board ---

namespace {

int g_status = -1;
bool g_reset_asked = false;

// The status protocol of test programs: $6000 is $80 while running, $81 to ask for a reset,
// else the result, once $6001-$6003 hold the signature.
void WatchStatus() {
    if (SRAM[1] != 0xDE || SRAM[2] != 0xB0 || SRAM[3] != 0x61) return;
    if (SRAM[0] == 0x80) {
        g_reset_asked = false;
    } else if (SRAM[0] == 0x81) {
        if (!g_reset_asked) Ombrix_Reset();
        g_reset_asked = true;
    } else {
        g_status = SRAM[0];
        Headless.stop = true;
    }
}

int CountColour(int first_row, int rows, uint16_t colour) {
    int n = 0;
    for (int i = first_row * 256; i < (first_row + rows) * 256; ++i)
        n += (Headless.frame[i] & 0x3F) == colour;
    return n;
}

}  // namespace

// A 256 KB program that switches its 16 KB banks between cases: every case that depends on
// the banking has to pass. The interpreter clears D when it takes an interrupt, which the BRK
// case notices, so that case alone may fail.
TEST(Board1Images, InstructionTestPassesBankedCases) {
    OMBRIX_NEED_ROMS("cpu/instr_test_v5_official_only.nes");
    Map1_ClearCarriedState();
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = 4000;
    Headless.on_vblank = WatchStatus;
    g_status = -1;
    g_reset_asked = false;
    ASSERT_EQ(Ombrix_Load(RomPath("cpu/instr_test_v5_official_only.nes").c_str()), 0);
    Ombrix_Main();
    Headless.on_vblank = nullptr;
    std::string text(reinterpret_cast<const char *>(SRAM + 4));
    ASSERT_NE(g_status, -1) << "no result after 4000 frames";
    if (g_status != 0) {
        EXPECT_NE(text.find("15-brk"), std::string::npos) << text;
        EXPECT_NE(text.find("While running test 15 of 16"), std::string::npos) << text;
    }
}

// Its title screen: red and white text on a blue screen.
TEST(Board1Images, BankingTestShowsItsScreen) {
    OMBRIX_NEED_ROMS("mappers/mapper1_a12.nes");
    Map1_ClearCarriedState();
    ASSERT_TRUE(RunImage(RomPath("mappers/mapper1_a12.nes"), 300));
    EXPECT_GT(CountColour(0, 240, 0x01), 256 * 240 * 8 / 10);
    EXPECT_GT(CountColour(0, 240, 0x06), 3000);
    EXPECT_GT(CountColour(0, 240, 0x26), 1000);
}

// A program with pattern ROM that never loads a pattern register still shows its tiles.
TEST(Board1Images, PatternRomShownFromPowerOn) {
    Map1_ClearCarriedState();
    ASSERT_TRUE(RunImage(FixturePath("board1_text.nes"), 10));
    EXPECT_EQ(CountColour(80, 8, 0x30), 24 * 8 * 8);
    EXPECT_EQ(CountColour(0, 80, 0x30), 0);
}
