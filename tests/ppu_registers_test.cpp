// Picture-unit registers: address and data ports, read buffer, palette, scroll, status, mirroring.
#include <gtest/gtest.h>
#include <cstring>
#include <iterator>
#include <vector>
#include "core/loop.h"
#include "core/palette.h"
#include "core/state.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Drives the picture unit's register ports through W and R as CPU accesses would, then compares
// the globals behind them with worked values. All of that state is shared by the whole test
// program, so it is rebuilt before and after each test, and the table-driven tests rebuild it
// again for each row so that no row inherits the last one's latch, scroll or banks. Addresses go
// in through SetAddress, which counts on the shared write latch being clear. Pattern, name table
// and palette bytes are then checked through the bank pointers, PPURAM or PalTable.
class PpuRegisters : public ::testing::Test {
protected:
    void SetUp() override { Reset(0, 0); }
    // Leaves default mapper hooks and a fresh picture unit behind, since a test may have changed
    // the palette, the write enable or a bank pointer.
    void TearDown() override {
        Mapper_InstallDefaults();
        Reset(0, 0);
    }

    // A host palette in which colour i is pixel value i, so PalTable shows colour numbers.
    static void IdentityPalette() {
        for (int i = 0; i < 64; ++i) NesPalette[i] = static_cast<uint16_t>(i);
    }

    // Zero for vrom8k stands for a board with pattern RAM, which leaves pattern writes enabled;
    // any other size used here leaves them disabled. The mirroring values are the modes listed in
    // MirroringRows.
    static void Reset(uint8_t vrom8k, uint8_t mirroring) {
        IdentityPalette();
        NesHeader = {};
        NesHeader.VRomSize8K = vrom8k;
        VROM_Size8K = vrom8k;
        ROM_Mirroring = mirroring;
        // Entries a test never writes must compare equal to 0, as the backdrop test expects of the
        // other 24.
        std::memset(PalTable, 0, sizeof PalTable);
        ChrBufUpdate = 0xFF;
        // Comes last because the write enable and the name table layout it leaves follow from the
        // sizes and mirroring set above.
        Ombrix_SetupPPU();
    }

    static void W(uint16_t addr, uint8_t v) { PPU_WriteRegister(addr, v); }
    static uint8_t R(uint16_t addr) { return PPU_ReadRegister(addr); }
    // High byte first, so the latch must be clear on entry; two writes leave it clear again. While
    // PPU_R2 has bit 7 clear, the second write also moves PPU_NameTableBank.
    static void SetAddress(uint16_t a) {
        W(0x2006, static_cast<uint8_t>(a >> 8));
        W(0x2006, static_cast<uint8_t>(a));
    }
    // Looks through the bank pointers without touching the read buffer or the address: $2C05 is
    // bank 11, offset 5. The mask with 15 folds $4000 back onto bank 0.
    static uint8_t Byte(uint16_t a) { return PPUBANK[(a >> 10) & 15][a & 0x3FF]; }
};

TEST_F(PpuRegisters, ResetState) {
    uint8_t *const bytes[] = {&PPU_R0,
                              &PPU_R1,
                              &PPU_R2,
                              &PPU_R3,
                              &PPU_R7,
                              &PPU_Latch_Flag,
                              &PPU_UpDown_Clip,
                              &PPU_Scr_H_Next,
                              &PPU_Scr_H_Byte_Next,
                              &PPU_Scr_H_Bit_Next,
                              &PPU_Scr_V_Next,
                              &PPU_Scr_V_Byte_Next,
                              &PPU_Scr_V_Bit_Next,
                              &PPU_Scr_H,
                              &PPU_Scr_H_Byte,
                              &PPU_Scr_H_Bit,
                              &PPU_Scr_V,
                              &PPU_Scr_V_Byte,
                              &PPU_Scr_V_Bit,
                              &FrameIRQ_Enable};
    // A nonzero pattern everywhere, so that a zero after the reset proves the register was cleared
    // and not just untouched.
    for (uint8_t *b : bytes) *b = 0x5A;
    FrameStep = 1234;
    PPU_Addr = 0x1234;
    PPU_Temp = 0x2345;
    PPU_Scanline = 250;
    SpriteJustHit = 77;
    SPRRAM[7] = 9;
    PPURAM[0x2345] = 9;
    Reset(0, 1);
    for (size_t i = 0; i < std::size(bytes); ++i) EXPECT_EQ(*bytes[i], 0) << i;
    EXPECT_EQ(FrameStep, 0);
    EXPECT_EQ(PPU_Addr, 0);
    EXPECT_EQ(PPU_Temp, 0);
    EXPECT_EQ(PPU_Scanline, 0);
    EXPECT_EQ(SpriteJustHit, 0);
    EXPECT_EQ(SPRRAM[7], 0);
    EXPECT_EQ(PPURAM[0x2345], 0);
    EXPECT_EQ(PPU_Increment, 1);
    EXPECT_EQ(PPU_NameTableBank, 8);
    EXPECT_EQ(PPU_BG_Base, ChrBuf);
    // After a reset the sprites use the upper half of ChrBuf although PPU_R0 is 0; writing 0 to
    // $2000 selects the lower half, as the control test shows.
    EXPECT_EQ(PPU_SP_Base, ChrBuf + 0x4000);
    EXPECT_EQ(PPU_SP_Height, 8);
    EXPECT_EQ(byVramWriteEnable, 1);
    EXPECT_EQ(NameTablePages(), (std::vector<int>{8, 9, 8, 9}));
    for (int i = 0; i < 16; ++i) {
        // Banks 8 to 11 follow the mirroring and were checked by NameTablePages just above.
        if (i >= 8 && i <= 11) continue;
        EXPECT_EQ(PPUBANK[i], PPURAM + i * 0x400) << i;
    }

    Reset(2, 0);
    EXPECT_EQ(byVramWriteEnable, 0);
    EXPECT_EQ(NameTablePages(), (std::vector<int>{8, 8, 9, 9}));
}

TEST_F(PpuRegisters, DataWriteStoresNameTableTwiceAndAdvances) {
    struct Case {
        uint8_t r0;
        uint16_t addr, mirror, next;
    };
    // Bit 2 of $2000 sets the step: $2108 goes to $2109 with a step of 1 and to $2128 with a step
    // of 32. The last row carries from the low byte into the high one.
    const Case cases[] = {
        {0x00, 0x2108, 0x3108, 0x2109},
        {0x04, 0x2108, 0x3108, 0x2128},
        {0x00, 0x3108, 0x2108, 0x3109},  // the $3xxx view is copied back into $2xxx
        {0x00, 0x2EFF, 0x3EFF, 0x2F00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.addr);
        // Mode 4 gives each of the four tables a page of its own, so no other table aliases the
        // byte under test.
        Reset(0, 4);
        W(0x2000, c.r0);
        SetAddress(c.addr);
        W(0x2007, 0x55);
        EXPECT_EQ(Byte(c.addr), 0x55);
        EXPECT_EQ(Byte(c.mirror), 0x55);
        EXPECT_EQ(PPU_Addr, c.next);
        // Reading either address back returns the byte (after the buffer's delay).
        SetAddress(c.mirror);
        R(0x2007);
        EXPECT_EQ(R(0x2007), 0x55);
    }
}

TEST_F(PpuRegisters, AddressKeepsSixBitsAndWrapsIntoFourteen) {
    // Cleared so that bit 0, checked below, can only come from the write that lands on pattern
    // page 0.
    ChrBufUpdate = 0;
    W(0x2006, 0xFF);
    W(0x2006, 0xFF);
    // The high byte $FF is cut to $3F, giving $3FFF.
    EXPECT_EQ(PPU_Addr, 0x3FFF);
    EXPECT_EQ(PPU_Temp, 0x3FFF);
    W(0x2007, 0x21);  // $3FFF: palette entry 31
    EXPECT_EQ(PalTable[31], 0x21);
    // The step does not wrap the stored address; it is reduced to 14 bits when the next access
    // uses it.
    EXPECT_EQ(PPU_Addr, 0x4000);
    W(0x2007, 0x77);  // $4000 selects $0000
    EXPECT_EQ(PPURAM[0], 0x77);
    EXPECT_EQ(ChrBufUpdate & 1, 1);
    // The register window repeats every 8 bytes up to $3FFF.
    W(0x3FFE, 0x20);
    W(0x3FFE, 0x00);
    // Only the low three bits of the port count: $3FFE & 7 is 6 and $3FFF & 7 is 7, so these
    // writes act as $2006 and $2007.
    W(0x3FFF, 0x66);
    EXPECT_EQ(Byte(0x2000), 0x66);
}

TEST_F(PpuRegisters, ReadsComeThroughTheBuffer) {
    PPUBANK[8][0] = 0xAB;
    PPUBANK[8][1] = 0xCD;
    PPUBANK[8][2] = 0xEF;
    // PPU_R7 is the read buffer. A data read returns its old content, refills it from the current
    // address and then advances, so this value comes out first and each byte follows one read
    // late.
    PPU_R7 = 0x11;
    SetAddress(0x2000);
    EXPECT_EQ(R(0x2007), 0x11);
    EXPECT_EQ(R(0x2007), 0xAB);
    EXPECT_EQ(R(0x2007), 0xCD);
    EXPECT_EQ(PPU_Addr, 0x2003);
    // The other registers return the buffer and change nothing.
    for (uint16_t a : {0x2000, 0x2001, 0x2003, 0x2005, 0x2006}) EXPECT_EQ(R(a), 0xEF);
    // $2002 and $2004 are left out of the loop, as they return the status and sprite memory and
    // have effects of their own.
    EXPECT_EQ(PPU_Addr, 0x2003);
    EXPECT_EQ(PPU_Latch_Flag, 0);

    // The palette is buffered as well.
    SetAddress(0x3F01);
    W(0x2007, 0x16);
    SetAddress(0x3F01);
    // The palette write did not touch the buffer, so the byte from $2002 is still waiting in it.
    EXPECT_EQ(R(0x2007), 0xEF);
    EXPECT_EQ(R(0x2007), 0x16);

    // Increment of 32 on reads.
    W(0x2000, 0x04);
    PPUBANK[8][0x20] = 0x99;
    SetAddress(0x2000);
    R(0x2007);
    EXPECT_EQ(PPU_Addr, 0x2020);
    R(0x2007);
    EXPECT_EQ(R(0x2007), 0x99);
}

TEST_F(PpuRegisters, BackdropWritesAllEightColourZeroEntries) {
    // All four addresses have a low digit of 0, which makes them the backdrop. Multiples of 4 with
    // another low digit are the ignored ones further down.
    for (uint16_t addr : {0x3F10, 0x3F00, 0x3F20, 0x3FF0}) {
        SCOPED_TRACE(addr);
        Reset(0, 0);
        SetAddress(addr);
        W(0x2007, 0x4F);  // colour $0F, high bits dropped
        for (int i = 0; i < 32; ++i) {
            // $4F & $3F is $0F, and bit 15 is added as the backdrop mark: $800F. PPURAM keeps the
            // raw $4F.
            EXPECT_EQ(PalTable[i], i % 4 == 0 ? 0x800F : 0) << i;
            EXPECT_EQ(PPURAM[0x3F00 + i], i % 4 == 0 ? 0x4F : 0) << i;
        }
        // Colour 0 of a single palette cannot be written on its own.
        for (uint16_t ignored : {0x3F04, 0x3F08, 0x3F0C, 0x3F14, 0x3F18, 0x3F1C, 0x3F24}) {
            SetAddress(ignored);
            W(0x2007, 0x20);
            EXPECT_EQ(PalTable[ignored & 0x1F], 0x800F);
            // $3F24 lies past the 32 bytes that a backdrop write fills, so it still holds 0.
            EXPECT_EQ(PPURAM[ignored], ignored < 0x3F20 ? 0x4F : 0);
        }
    }
}

TEST_F(PpuRegisters, PaletteColoursAreModulo64AndKeptAtTheAddressWritten) {
    SetAddress(0x3F01);
    W(0x2007, 0x16);
    EXPECT_EQ(PalTable[1], 0x16);
    SetAddress(0x3F01);
    W(0x2007, 0x56);
    EXPECT_EQ(PalTable[1], 0x16);
    EXPECT_EQ(PPURAM[0x3F01], 0x56);

    // $3F21 & $1F is 1, so this shares colour entry 1 with $3F01, yet the raw byte is stored at
    // its own address and $3F01 keeps $56.
    SetAddress(0x3F21);
    W(0x2007, 0x17);
    EXPECT_EQ(PalTable[1], 0x17);
    EXPECT_EQ(PPURAM[0x3F21], 0x17);
    EXPECT_EQ(PPURAM[0x3F01], 0x56);

    SetAddress(0x3F1F);
    W(0x2007, 0xFF);
    EXPECT_EQ(PalTable[31], 0x3F);
    EXPECT_EQ(PPU_Addr, 0x3F20);

    // A host palette with arbitrary values: bit 15 only marks the backdrop.
    NesPalette[0x16] = 0x80AA;
    SetAddress(0x3F02);
    W(0x2007, 0x16);
    SetAddress(0x3F00);
    W(0x2007, 0x16);
    // An ordinary entry keeps a bit 15 that the host palette brings along, so here both entries
    // end up with the same value.
    EXPECT_EQ(PalTable[2], 0x80AA);
    EXPECT_EQ(PalTable[0], 0x80AA);
    IdentityPalette();
}

TEST_F(PpuRegisters, ScrollWritesGoToTheNextLineValues) {
    struct Case {
        uint8_t ntb_before, h, v;
        uint8_t ntb_after, h_byte, h_bit, v_next, v_byte, v_bit;
        uint16_t temp;
    };
    // A vertical value of 240 or more switches to the table above or below (bank XOR 2) and loses
    // 240: $F8 is 248, leaving 8, so row 1, bit 0. PPU_Temp takes the value unreduced: 248 >> 3 is
    // 31, and 31 << 5 is $03E0. For $7D, 125 is column 15, bit 5.
    const Case cases[] = {
        {8, 0x00, 0xF8, 10, 0, 0, 8, 1, 0, 0x03E0},
        {10, 0x00, 0xF8, 8, 0, 0, 8, 1, 0, 0x03E0},
        {9, 0x7D, 0xEF, 9, 15, 5, 239, 29, 7, 0x7000 | (29 << 5) | 15},
        {9, 0x7D, 0xF0, 11, 15, 5, 0, 0, 0, (30 << 5) | 15},
        {11, 0xFF, 0xFF, 9, 31, 7, 15, 1, 7, 0x7000 | (31 << 5) | 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "," << int(c.v));
        Reset(0, 0);
        PPU_NameTableBank = c.ntb_before;
        W(0x2005, c.h);
        EXPECT_EQ(PPU_Latch_Flag, 1);
        W(0x2005, c.v);
        EXPECT_EQ(PPU_Latch_Flag, 0);
        EXPECT_EQ(PPU_NameTableBank, c.ntb_after);
        EXPECT_EQ(PPU_Scr_H_Next, c.h);
        EXPECT_EQ(PPU_Scr_H_Byte_Next, c.h_byte);
        EXPECT_EQ(PPU_Scr_H_Bit_Next, c.h_bit);
        EXPECT_EQ(PPU_Scr_V_Next, c.v_next);
        EXPECT_EQ(PPU_Scr_V_Byte_Next, c.v_byte);
        EXPECT_EQ(PPU_Scr_V_Bit_Next, c.v_bit);
        EXPECT_EQ(PPU_Temp, c.temp);
        // The scroll in force is left to the line loop.
        EXPECT_EQ(PPU_Scr_H + PPU_Scr_H_Byte + PPU_Scr_H_Bit, 0);
        EXPECT_EQ(PPU_Scr_V + PPU_Scr_V_Byte + PPU_Scr_V_Bit, 0);
    }
}

TEST_F(PpuRegisters, LatchIsSharedAndResetByStatusRead) {
    W(0x2005, 0x10);  // first of a pair
    W(0x2006, 0x08);  // taken as the second $2006 write
    EXPECT_EQ(PPU_Latch_Flag, 0);
    EXPECT_EQ(PPU_Addr, 0x0008);  // the low byte replaces the $2005 column bits
    W(0x2006, 0x21);
    EXPECT_EQ(PPU_Latch_Flag, 1);
    // Without this read, $23 would be taken as a low byte and $C0 as the next high byte.
    R(0x2002);
    EXPECT_EQ(PPU_Latch_Flag, 0);
    W(0x2006, 0x23);
    W(0x2006, 0xC0);
    EXPECT_EQ(PPU_Addr, 0x23C0);
}

TEST_F(PpuRegisters, SecondAddressWriteSelectsTableOutsideVerticalBlank) {
    struct Case {
        uint8_t status, hi;
        uint8_t ntb;
    };
    // Bits 2 and 3 of the high byte pick the table: $3B >> 2 & 3 is 2, so bank 10. With bit 7 of
    // the status set the bank stays at 8; bit 6 makes no difference.
    const Case cases[] = {
        {0x00, 0x24, 9}, {0x80, 0x24, 8}, {0x40, 0x2C, 11}, {0x00, 0x3B, 10}, {0xC0, 0x2C, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << "," << int(c.hi));
        Reset(0, 0);
        PPU_R2 = c.status;
        W(0x2006, c.hi);
        EXPECT_EQ(PPU_NameTableBank, 8);
        W(0x2006, 0x00);
        EXPECT_EQ(PPU_NameTableBank, c.ntb);
        EXPECT_EQ(PPU_Addr, c.hi << 8);
    }
}

TEST_F(PpuRegisters, StatusReadInVerticalBlankReturnsToFirstTable) {
    struct Case {
        uint16_t line;
        uint8_t r0;
        uint8_t r0_after, ntb_after;
    };
    const Case cases[] = {{250, 0x03, 0x00, 8},
                          {250, 0x83, 0x83, 11},
                          {243, 0x12, 0x10, 8},
                          {242, 0x03, 0x03, 11},
                          {100, 0x03, 0x03, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << "," << int(c.r0));
        Reset(0, 0);
        W(0x2000, c.r0);
        W(0x2005, 0x00);  // leaves the latch set
        PPU_Scanline = c.line;
        PPU_R2 = 0xC0;
        EXPECT_EQ(R(0x2002), 0xC0);
        EXPECT_EQ(R(0x2002), 0xC0);  // reading does not clear vertical blank
        EXPECT_EQ(PPU_R0, c.r0_after);
        EXPECT_EQ(PPU_NameTableBank, c.ntb_after);
        EXPECT_EQ(PPU_Latch_Flag, 0);
    }
}

TEST_F(PpuRegisters, ControlSelectsTablesIncrementAndHeight) {
    struct Case {
        uint8_t v;
        int bg, sp;
        uint16_t inc, height;
        uint8_t ntb;
    };
    // In $27, bits 0 and 1 give table 3 (bank 11), bit 2 the step of 32 and bit 5 the height of
    // 16; bits 3 and 4, both clear, leave sprites and background in the lower half.
    const Case cases[] = {
        {0x10, 0x4000, 0, 1, 8, 8},        {0x08, 0, 0x4000, 1, 8, 8}, {0x27, 0, 0, 32, 16, 11},
        {0xFD, 0x4000, 0x4000, 32, 16, 9}, {0x00, 0, 0, 1, 8, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.v));
        Reset(0, 0);
        // All ones, so that a change outside bits 10 and 11 would show: $FD must leave $77FF.
        PPU_Temp = 0x7FFF;
        W(0x2000, c.v);
        EXPECT_EQ(PPU_R0, c.v);
        EXPECT_EQ(PPU_BG_Base, ChrBuf + c.bg);
        EXPECT_EQ(PPU_SP_Base, ChrBuf + c.sp);
        EXPECT_EQ(PPU_Increment, c.inc);
        EXPECT_EQ(PPU_SP_Height, c.height);
        EXPECT_EQ(PPU_NameTableBank, c.ntb);
        EXPECT_EQ(PPU_Temp, (0x7FFF & ~0x0C00) | ((c.v & 3) << 10));
    }
}

TEST_F(PpuRegisters, SpriteMemoryPortsWrap) {
    W(0x2003, 0xFE);
    W(0x2004, 1);
    W(0x2004, 2);
    W(0x2004, 3);
    EXPECT_EQ(SPRRAM[0xFE], 1);
    EXPECT_EQ(SPRRAM[0xFF], 2);
    EXPECT_EQ(SPRRAM[0x00], 3);
    W(0x2003, 0xFF);
    EXPECT_EQ(R(0x2004), 2);
    EXPECT_EQ(R(0x2004), 3);
    // Reads advance the sprite address as writes do, and it wraps at 256: $FF, 0, 1.
    EXPECT_EQ(PPU_R3, 1);
    W(0x2001, 0x1E);
    W(0x2002, 0xFF);
    EXPECT_EQ(PPU_R1, 0x1E);
    EXPECT_EQ(PPU_R2, 0);
}

TEST_F(PpuRegisters, PatternWritesNeedWriteEnable) {
    // Pattern RAM: stored and the page marked for decoding.
    ChrBufUpdate = 0;
    SetAddress(0x0400);
    W(0x2007, 0x5A);
    EXPECT_EQ(PPURAM[0x400], 0x5A);
    // One bit for each 1 KB pattern page: $0400 is page 1, so $02. The write to $1FFF adds page 7,
    // giving $82.
    EXPECT_EQ(ChrBufUpdate, 0x02);
    SetAddress(0x1FFF);
    W(0x2007, 0xA5);
    EXPECT_EQ(PPURAM[0x1FFF], 0xA5);
    EXPECT_EQ(ChrBufUpdate, 0x82);

    // Pattern ROM: nothing changes.
    Reset(1, 0);
    uint8_t rom[0x400] = {};
    // The bank points at a local array until the Reset in TearDown; nothing may read bank 1
    // between the end of this test and that reset.
    PPUBANK[1] = rom;
    ChrBufUpdate = 0;
    SetAddress(0x0400);
    W(0x2007, 0x5A);
    EXPECT_EQ(rom[0], 0);
    EXPECT_EQ(PPURAM[0x400], 0);
    EXPECT_EQ(ChrBufUpdate, 0);
    // The address advances even when the write itself is dropped.
    EXPECT_EQ(PPU_Addr, 0x0401);

    // A board that enables writes lets them reach whatever the bank points at.
    byVramWriteEnable = 1;
    SetAddress(0x0400);
    W(0x2007, 0x5A);
    EXPECT_EQ(rom[0], 0x5A);
    EXPECT_EQ(ChrBufUpdate, 0x02);
}

TEST_F(PpuRegisters, MirroringRows) {
    // Each row lists the pages seen at $2000, $2400, $2800 and $2C00, indexed by mode.
    const std::vector<int> rows[6] = {{8, 8, 9, 9}, {8, 9, 8, 9},   {9, 9, 9, 9},
                                      {8, 8, 8, 8}, {8, 9, 10, 11}, {8, 8, 8, 9}};
    for (int mode = 0; mode < 6; ++mode) {
        // Taken before the call, to show that banks outside 8 to 11 are left as they were.
        uint8_t *pattern0 = PPUBANK[0], *high = PPUBANK[12];
        Ombrix_Mirroring(mode);
        EXPECT_EQ(NameTablePages(), rows[mode]) << mode;
        EXPECT_EQ(PPUBANK[0], pattern0);
        EXPECT_EQ(PPUBANK[12], high);
    }
    // Mode 5 through the data port: $2000, $2400, $2800 are one table, $2C00 another.
    Ombrix_Mirroring(5);
    SetAddress(0x2005);
    W(0x2007, 0x31);
    SetAddress(0x2C05);
    W(0x2007, 0x32);
    EXPECT_EQ(Byte(0x2405), 0x31);
    EXPECT_EQ(Byte(0x2805), 0x31);
    EXPECT_EQ(PPURAM[0x2005], 0x31);
    // $2C05 went through bank 11 to page 9, which starts at PPURAM + $2400.
    EXPECT_EQ(PPURAM[0x2405], 0x32);

    // A mode outside the table leaves the tables alone.
    Ombrix_Mirroring(6);
    Ombrix_Mirroring(-1);
    EXPECT_EQ(NameTablePages(), rows[5]);
}

}  // namespace
