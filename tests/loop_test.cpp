// The emulation loop: vertical-blank NMI, the sound frame interrupt, the sprite-0 split, quitting.
#include <gtest/gtest.h>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

uint8_t &NmiCount() { return RAM[0x10]; }
uint8_t &IrqCount() { return RAM[0x11]; }

// Loads the fixture and prepares the loop as Ombrix_Main would, without running it.
void Start(bool log_status = false) {
    Headless_Reset();
    Headless_InitPalette();
    ASSERT_EQ(Ombrix_Load(FixturePath("loop_timing.nes").c_str()), 0);
    Ombrix_Init();
    RAM[0x12] = log_status ? 1 : 0;
}

void RunUntilLine(int line) {
    while (PPU_Scanline != line) Ombrix_RunLine();
}

}  // namespace

TEST(Loop, NmiAtStartOfVerticalBlankOnlyWhenEnabled) {
    Start();
    K6502_Write(0x2000, 0x80);
    RunUntilLine(243);  // vertical blank has just started: the request waits for the next line
    EXPECT_EQ(NmiCount(), 0);
    EXPECT_EQ(PPU_R2 & 0x80, 0x80);
    Ombrix_RunLine();
    EXPECT_EQ(NmiCount(), 1);
    RunUntilLine(0);
    RunUntilLine(244);
    EXPECT_EQ(NmiCount(), 2);

    Start();  // NMI off: enabling it inside vertical blank raises nothing by itself
    RunUntilLine(250);
    K6502_Write(0x2000, 0x80);
    RunUntilLine(0);
    EXPECT_EQ(NmiCount(), 0);
    RunUntilLine(244);
    EXPECT_EQ(NmiCount(), 1);
}

TEST(Loop, FrameInterruptAfter264Lines) {
    Start();
    Ombrix_RunLine();  // let the program clear I
    K6502_Write(0x4017, 0x00);
    ASSERT_EQ(FrameStep, 0);
    for (int line = 1; line < 264; ++line) Ombrix_RunLine();
    EXPECT_EQ(FrameIRQ_Flag, 0);
    EXPECT_EQ(FrameIRQ_Request, 0);
    Ombrix_RunLine();  // the 264th line passes 29828 cycles
    EXPECT_EQ(FrameIRQ_Flag, 0x40);
    EXPECT_EQ(FrameIRQ_Request, 1);
    EXPECT_EQ(FrameStep, 4);
    Ombrix_RunLine();
    EXPECT_EQ(IrqCount(), 1);
    EXPECT_EQ(K6502_Read(0x4015) & 0x40, 0x40);
    EXPECT_EQ(K6502_Read(0x4015) & 0x40, 0);

    // Far past the period (enabled without the $4017 write that zeroes the counter): the
    // remainder is taken, not one period; near 65536 the 16-bit sum wraps below it.
    Start();
    FrameIRQ_Enable = 1;
    FrameStep = 60000;
    Ombrix_RunLine();
    EXPECT_EQ(FrameStep, (60000 + 113) % 29828);
    EXPECT_EQ(FrameIRQ_Request, 1);
    Start();
    FrameIRQ_Enable = 1;
    FrameStep = 65500;
    Ombrix_RunLine();
    EXPECT_EQ(FrameStep, 65500 + 113 - 65536);
    EXPECT_EQ(FrameIRQ_Request, 0);

    Start();  // disabled: the counter keeps counting and wraps, no interrupt
    K6502_Write(0x4017, 0x40);
    for (int line = 0; line < 700; ++line) Ombrix_RunLine();
    EXPECT_EQ(IrqCount(), 0);
    EXPECT_EQ(FrameStep, static_cast<uint16_t>(700 * 113));
}

// A frame request that waits behind the I flag goes when the program disables the frame
// interrupt or reads $4015; a board's request waiting with it stays and is taken at CLI.
TEST(Loop, WithdrawnFrameRequestIsNeverTaken) {
    struct Case {
        const char *what;
        bool disable;        // $4017 with bit 6 set; otherwise a $4015 read
        bool board_request;  // a board asked too, before the withdrawal
        int irqs;
    } cases[] = {{"disabled", true, false, 0},
                 {"acknowledged by $4015", false, false, 0},
                 {"disabled, board request kept", true, true, 1},
                 {"acknowledged, board request kept", false, true, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        Ombrix_RunLine();  // the program clears I
        F |= FLAG_I;
        K6502_Write(0x4017, 0x00);
        for (int line = 0; line < 265; ++line) Ombrix_RunLine();
        ASSERT_EQ(FrameIRQ_Request, 1);
        ASSERT_EQ(IrqCount(), 0);
        if (c.board_request) IRQ_State = 0;
        if (c.disable)
            K6502_Write(0x4017, 0x40);
        else
            K6502_Read(0x4015);
        EXPECT_EQ(FrameIRQ_Request, 0);
        F &= static_cast<uint8_t>(~FLAG_I);
        for (int line = 0; line < 10; ++line) Ombrix_RunLine();
        EXPECT_EQ(IrqCount(), c.irqs);
    }
}

// Without a withdrawal, the waiting request is taken as soon as I clears, and only once.
TEST(Loop, FrameRequestBehindIIsTakenOnce) {
    Start();
    Ombrix_RunLine();
    F |= FLAG_I;
    K6502_Write(0x4017, 0x00);
    for (int line = 0; line < 265; ++line) Ombrix_RunLine();
    F &= static_cast<uint8_t>(~FLAG_I);
    for (int line = 0; line < 10; ++line) Ombrix_RunLine();
    EXPECT_EQ(IrqCount(), 1);
    EXPECT_EQ(FrameIRQ_Request, 0);
}

TEST(Loop, SpriteZeroSplitsItsLine) {
    struct Case {
        uint8_t x, r1;
        bool first_set, flag_seen;
    };
    const Case cases[] = {
        {0, 0x18, true, true},     // the flag is set before the line's first instruction
        {255, 0x18, false, true},  // 112 cycles first, then the flag
        {0, 0x08, false, false},   // background only: split, no flag
        {0, 0x10, false, false},   // sprites only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << int(c.x) << " r1 " << int(c.r1));
        Start(true);
        RunUntilLine(2);  // past the reset code, logging
        SPRRAM[3] = c.x;
        PPU_R1 = c.r1;
        PPU_R2 = 0;
        SpriteJustHit = 5;
        RunUntilLine(5);
        uint8_t x_before = X;
        Ombrix_RunLine();
        Ombrix_RunLine();  // a flag set at the very end of the line is read in the next one
        int entries = static_cast<uint8_t>(X - x_before);
        ASSERT_GE(entries, 14);
        // Entry 0 may hold a status read at the end of the previous line.
        int first_set = -1;
        for (int i = 1; i < entries; ++i)
            if (RAM[0x300 + static_cast<uint8_t>(x_before + i)] & 0x40) {
                first_set = i;
                break;
            }
        EXPECT_EQ(first_set == 1, c.first_set);
        EXPECT_EQ(first_set >= 0, c.flag_seen);
        if (c.x == 255 && c.flag_seen) {
            EXPECT_GE(first_set, 7);  // 112 cycles at 14 per entry, then the flag
            EXPECT_LE(first_set, 10);
        }
    }
}

TEST(Loop, QuitTakesEffectAtTheNextVerticalBlank) {
    Start();
    K6502_Write(0x2000, 0x80);
    RunUntilLine(100);
    Headless.frames_wanted = Headless.frames_run + 1;  // the host asks to stop at this vblank
    Ombrix_Cycle();
    EXPECT_EQ(PPU_Scanline, 243);
    EXPECT_EQ(PAD_System & 1, 1u);
    EXPECT_EQ(NMI_State, 0);  // that vertical blank's NMI was still requested
    EXPECT_EQ(Headless.frames_presented, 1u);
}

TEST(Loop, FrameSkipDrawsOneFrameInThree) {
    Start();
    FrameSkip = 2;
    for (int frame = 0; frame < 9; ++frame) {
        RunUntilLine(1);
        RunUntilLine(0);
    }
    EXPECT_EQ(Headless.frames_presented, 3u);
    EXPECT_EQ(Headless.frames_run, 9u);  // the controllers are read every frame
}

TEST(Loop, WritablePatternRomIsRedecodedAtFrameStart) {
    // Boards that let the game write pattern pages of an image with pattern ROM: the written
    // tiles must show without waiting for a bank switch.
    for (uint8_t enable : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int(enable));
        Start();
        RunUntilLine(1);
        byVramWriteEnable = enable;
        K6502_Write(0x2006, 0x00);
        K6502_Write(0x2006, 0x00);
        K6502_Write(0x2007, 0xFF);  // row 0 of tile 0, plane 0: every pixel colour 1
        RunUntilLine(0);
        Ombrix_RunLine();
        for (int c = 0; c < 8; ++c) EXPECT_EQ(ChrBuf[c], enable ? 1 : 0) << "pixel " << c;
    }
}

TEST(Loop, SpriteZeroHitRaisesNmiWhenControlBit6IsSet) {
    struct Case {
        uint8_t r0, r1;
        int nmis;
    };
    const Case cases[] = {
        {0x40, 0x10, 1},  // sprites shown are enough, the status flag needs both
        {0x40, 0x18, 1},
        {0x40, 0x08, 0},  // background only
        {0x00, 0x18, 0},  // control bit clear
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "r0 " << int(c.r0) << " r1 " << int(c.r1));
        Start();
        RunUntilLine(2);
        SPRRAM[3] = 100;
        PPU_R0 = c.r0;
        PPU_R1 = c.r1;
        SpriteJustHit = 5;
        RunUntilLine(6);  // taken in the second half of line 5
        EXPECT_EQ(NmiCount(), c.nmis);
        EXPECT_EQ(NMI_State, 1);
    }
}

namespace {

// What the board's hooks and the controller read see of the loop's state.
struct Seen {
    int hsync_line = -1;
    uint16_t hsync_frame_step = 0;
    bool vsync = false;
    uint16_t frame_cnt = 0;
    uint8_t latch_flag = 0, status = 0, nmi_at_vsync = 0, nmi_at_pad = 0;
    size_t samples = 0;
    uint32_t pads_read = 0;
    bool vsync_before_pad = false;
};
Seen g_seen;

void SeeHSync() {
    g_seen.hsync_line = PPU_Scanline;
    g_seen.hsync_frame_step = FrameStep;
}

void SeeVSync() {
    g_seen.vsync = true;
    g_seen.frame_cnt = FrameCnt;
    g_seen.latch_flag = PPU_Latch_Flag;
    g_seen.status = PPU_R2;
    g_seen.samples = Headless.audio.size();
    g_seen.pads_read = Headless.frames_run;
    g_seen.nmi_at_vsync = NMI_State;
}

void SeePad() {
    g_seen.vsync_before_pad = g_seen.vsync;
    g_seen.nmi_at_pad = NMI_State;
}

}  // namespace

TEST(Loop, LineAndVerticalBlankOrder) {
    Start();
    Headless.capture_audio = true;
    Headless.on_vblank = SeePad;
    MapperHSync = SeeHSync;
    MapperVSync = SeeVSync;
    FrameSkip = 1;
    PPU_R0 = 0x80;

    // The board counts the line after the frame counter and before the line number moves on.
    RunUntilLine(100);
    uint16_t step = FrameStep;
    Ombrix_RunLine();
    EXPECT_EQ(g_seen.hsync_line, 100);
    EXPECT_EQ(g_seen.hsync_frame_step, static_cast<uint16_t>(step + 113));

    RunUntilLine(242);
    K6502_Write(0x2005, 0);  // the write toggle is now 1
    PPU_R2 = 0x60;
    g_seen = Seen{};
    EXPECT_EQ(Ombrix_RunLine(), 0);
    ASSERT_TRUE(g_seen.vsync);
    EXPECT_EQ(g_seen.frame_cnt, 1);   // frame counter first
    EXPECT_EQ(g_seen.latch_flag, 0);  // then the toggle
    EXPECT_EQ(g_seen.status, 0x80);   // then only the vertical-blank flag
    EXPECT_EQ(g_seen.samples, 735u);  // the sound frame before the board
    EXPECT_EQ(g_seen.pads_read, 0u);  // the controllers after it
    EXPECT_EQ(g_seen.nmi_at_vsync, 1);
    EXPECT_TRUE(g_seen.vsync_before_pad);
    EXPECT_EQ(g_seen.nmi_at_pad, 1);  // the NMI request comes last
    EXPECT_EQ(NMI_State, 0);

    // Muted: no sound frame, everything else as before.
    APU_Mute = 1;
    RunUntilLine(0);
    RunUntilLine(242);
    g_seen = Seen{};
    Ombrix_RunLine();
    APU_Mute = 0;
    ASSERT_TRUE(g_seen.vsync);
    EXPECT_EQ(g_seen.samples, 735u);
    EXPECT_EQ(g_seen.frame_cnt, 0);
    EXPECT_EQ(g_seen.pads_read, 1u);
    EXPECT_EQ(NMI_State, 0);
}

TEST(Loop, FirstFrameStartsWithoutTheFrameStartStep) {
    ImageLayout layout;
    layout.chr8 = 0;
    Headless_Reset();
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    Ombrix_Init();
    ASSERT_EQ(ChrBufUpdate, 0xFF);
    RunUntilLine(262);
    EXPECT_EQ(SpriteJustHit, 0);  // line 0 was run as a hit line
    EXPECT_EQ(ChrBufUpdate, 0xFF);
    Ombrix_RunLine();  // the second frame starts: cache refreshed, hit line predicted
    EXPECT_EQ(PPU_Scanline, 0);
    EXPECT_EQ(ChrBufUpdate, 0);
    EXPECT_EQ(SpriteJustHit, 241);
}
