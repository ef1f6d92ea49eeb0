// The processor's address space: RAM mirrors, I/O registers, controllers, DMA, cartridge.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/loop.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Calls that reached a board hook or a sound register routine.
struct Call {
    char hook;  // 'a' MapperApu, 's' MapperSram, 'w' MapperWrite, 'r' MapperReadApu, 'p' sound
    uint16_t addr;
    int value;
    bool operator==(const Call &) const = default;
};
std::vector<Call> g_calls;
// A stand-in for a board's page behind SRAMBANK.
uint8_t g_page[0x2000];

void RecordApu(uint16_t a, uint8_t v) { g_calls.push_back({'a', a, v}); }
void RecordSram(uint16_t a, uint8_t v) { g_calls.push_back({'s', a, v}); }
void RecordWrite(uint16_t a, uint8_t v) { g_calls.push_back({'w', a, v}); }
void RecordSound(uint16_t a, uint8_t v) { g_calls.push_back({'p', a, v}); }
uint8_t RecordRead(uint16_t a) {
    g_calls.push_back({'r', a, -1});
    return 0x5A;
}

// Each test starts from a freshly loaded numbered image (board 0, program pages 0-3) with
// recording hooks in place; the defaults and the sound routines are put back afterwards.
class Bus : public ::testing::Test {
protected:
    void Load(uint8_t flags6) {
        ImageLayout layout;
        layout.flags6 = flags6;
        ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
        MapperApu = RecordApu;
        MapperSram = RecordSram;
        MapperWrite = RecordWrite;
        MapperReadApu = RecordRead;
        g_calls.clear();
    }
    void SetUp() override {
        std::memcpy(saved_sound_, pAPUSoundRegs, sizeof saved_sound_);
        Load(0);
    }
    void TearDown() override {
        Mapper_InstallDefaults();
        std::memcpy(pAPUSoundRegs, saved_sound_, sizeof saved_sound_);
        APU_Mute = 0;
        ApuC1Atl = ApuC2Atl = ApuC3Atl = ApuC4Atl = ApuC3a = 0;
        ApuC3Llc = 0;
        FrameIRQ_Flag = 0;
    }
    ApuWriteFunc saved_sound_[20];
};

TEST_F(Bus, WorkRamIsMirroredFourTimes) {
    K6502_Write(0x0805, 0x99);
    EXPECT_EQ(RAM[0x005], 0x99);
    for (uint16_t a : {0x0005, 0x0805, 0x1005, 0x1805}) EXPECT_EQ(K6502_Read(a), 0x99) << a;
    K6502_Write(0x1FFF, 0x42);
    EXPECT_EQ(RAM[0x7FF], 0x42);
    EXPECT_EQ(RAM[0x1FFF], 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Bus, ProgramWindowsAndWritesAbove8000) {
    EXPECT_EQ(K6502_Read(0x8000), 0);
    EXPECT_EQ(K6502_Read(0xBFFF), 1);
    EXPECT_EQ(K6502_Read(0xC123), 2);
    EXPECT_EQ(K6502_Read(0xE000), 3);
    EXPECT_EQ(K6502_Read(0xFFFC), ROMBANK3[0x1FFC]);
    EXPECT_EQ(K6502_Read(0xFFFD), ROMBANK3[0x1FFD]);

    std::vector<uint8_t> before(ROM, ROM + 0x8000);
    K6502_Write(0x8000, 0x77);
    K6502_Write(0xFFFF, 0x78);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ROM));
    EXPECT_EQ(g_calls, (std::vector<Call>{{'w', 0x8000, 0x77}, {'w', 0xFFFF, 0x78}}));
}

TEST_F(Bus, PictureUnitRegistersRepeatEveryEightBytes) {
    K6502_Write(0x3FFB, 0x10);  // $2003
    K6502_Write(0x200C, 0x77);  // $2004
    EXPECT_EQ(SPRRAM[0x10], 0x77);
    K6502_Write(0x2013, 0x10);
    EXPECT_EQ(K6502_Read(0x3FFC), 0x77);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Bus, UnmappedIoReadsGoToTheBoard) {
    EXPECT_EQ(K6502_Read(0x4014), 0x14);
    EXPECT_EQ(K6502_Read(0x4000), 0x5A);
    EXPECT_EQ(K6502_Read(0x4013), 0x5A);
    EXPECT_EQ(K6502_Read(0x4018), 0x5A);
    EXPECT_EQ(K6502_Read(0x5FFF), 0x5A);
    EXPECT_EQ(g_calls,
              (std::vector<Call>{
                  {'r', 0x4000, -1}, {'r', 0x4013, -1}, {'r', 0x4018, -1}, {'r', 0x5FFF, -1}}));
    // The default hook answers with the high byte of the address.
    Mapper_InstallDefaults();
    EXPECT_EQ(K6502_Read(0x4000), 0x40);
    EXPECT_EQ(K6502_Read(0x5114), 0x51);
}

TEST_F(Bus, SoundStatusReportsCountersAndHandsOverTheFrameIrq) {
    FrameIRQ_Flag = 0x40;
    EXPECT_EQ(K6502_Read(0x4015), 0x40);
    EXPECT_EQ(FrameIRQ_Flag, 0);
    EXPECT_EQ(K6502_Read(0x4015), 0x00);

    struct Case {
        uint8_t c1, c2, c3a, c3, c4;
        int32_t c3llc;
        uint8_t want;
    };
    const Case cases[] = {
        {1, 0, 0x00, 0, 0, 0, 0x01},
        {0, 9, 0x00, 0, 0, 0, 0x02},
        {0, 0, 0x00, 5, 0, 0, 0x04},  // triangle by its length counter
        {0, 0, 0x00, 0, 0, 5, 0x00},
        {0, 0, 0x80, 5, 0, 0, 0x00},  // control bit set: by the linear counter
        {0, 0, 0x80, 0, 0, 5, 0x04},
        {0, 0, 0x00, 0, 3, 0, 0x08},
        {2, 2, 0x7F, 2, 2, 0, 0x0F},
    };
    for (const Case &c : cases) {
        ApuC1Atl = c.c1;
        ApuC2Atl = c.c2;
        ApuC3a = c.c3a;
        ApuC3Atl = c.c3;
        ApuC4Atl = c.c4;
        ApuC3Llc = c.c3llc;
        FrameIRQ_Flag = 0x40;
        EXPECT_EQ(K6502_Read(0x4015), c.want | 0x40);
        EXPECT_EQ(K6502_Read(0x4015), c.want);  // counters on every read, the flag once
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Bus, ControllersShiftOutTwentyFourBits) {
    PAD1_Latch = 0xA5;  // A, Select, Down, Right
    PAD2_Latch = 0x3C;
    K6502_Write(0x4016, 1);
    K6502_Write(0x4016, 0);
    for (int bit = 0; bit < 24; ++bit) {
        EXPECT_EQ(K6502_Read(0x4016), ((0xA5 >> bit) & 1) | 0x40) << "port 1 bit " << bit;
        EXPECT_EQ(K6502_Read(0x4017), ((0x3C >> bit) & 1) | 0x40) << "port 2 bit " << bit;
    }
    // The 25th read starts over with A.
    EXPECT_EQ(K6502_Read(0x4016), 0x41);
    EXPECT_EQ(K6502_Read(0x4017), 0x40);
    // Both strobe writes went to the board as well.
    EXPECT_EQ(g_calls, (std::vector<Call>{{'a', 0x4016, 1}, {'a', 0x4016, 0}}));
    EXPECT_EQ(APU_Reg[0x16], 0);
}

TEST_F(Bus, OnlyARisingStrobeEdgeRestartsTheRead) {
    PAD1_Latch = 0x02;  // B only
    K6502_Write(0x4016, 1);
    EXPECT_EQ(K6502_Read(0x4016), 0x40);  // A
    EXPECT_EQ(K6502_Read(0x4016), 0x41);  // B
    K6502_Write(0x4016, 1);               // still high: no edge, the read goes on
    EXPECT_EQ(PAD1_Bit, 2u);
    K6502_Write(0x4016, 0);
    K6502_Write(0x4016, 3);  // bit 0 rises again
    EXPECT_EQ(PAD1_Bit, 0u);
    EXPECT_EQ(PAD2_Bit, 0u);
    EXPECT_EQ(APU_Reg[0x16], 3);
}

TEST_F(Bus, SpriteDmaSources) {
    for (int i = 0; i < 0x800; ++i) RAM[i] = static_cast<uint8_t>(i >> 8 ^ i);
    for (int i = 0; i < 0x2000; ++i) SRAM[i] = static_cast<uint8_t>(i * 7 >> 8);
    for (int i = 0; i < 0x8000; ++i) ROM[i] = static_cast<uint8_t>(i * 13 >> 8 ^ i);
    std::memset(g_page, 0xEE, sizeof g_page);
    SRAMBANK = g_page;  // DMA takes SRAM itself, whatever the read window shows

    struct Case {
        uint8_t page;
        const uint8_t *source;  // null: SPRRAM keeps its contents
    };
    const Case cases[] = {
        {0x02, RAM + 0x200}, {0x0A, RAM + 0x200},
        {0x1F, RAM + 0x700}, {0x21, nullptr},
        {0x40, nullptr},     {0x5F, nullptr},
        {0x60, SRAM},        {0x7F, SRAM + 0x1F00},
        {0x80, ROMBANK0},    {0xA1, ROMBANK1 + 0x100},
        {0xC0, ROMBANK2},    {0xFF, ROMBANK3 + 0x1F00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << std::hex << int(c.page));
        std::memset(SPRRAM, 0xCD, sizeof SPRRAM);
        K6502_Write(0x4014, c.page);
        std::vector<uint8_t> want(256, 0xCD);
        if (c.source) want.assign(c.source, c.source + 256);
        EXPECT_EQ(std::vector<uint8_t>(SPRRAM, SPRRAM + 256), want);
        EXPECT_EQ(APU_Reg[0x14], c.page);
    }
    EXPECT_TRUE(g_calls.empty());  // nothing read through the I/O registers
    SRAMBANK = SRAM;
}

TEST_F(Bus, FrameCounterControl) {
    struct Case {
        uint8_t value;
        uint8_t enable;
    };
    for (Case c : {Case{0xC0, 0}, Case{0x00, 1}, Case{0x40, 0}, Case{0x80, 0}, Case{0x3F, 1}}) {
        FrameStep = 1234;
        FrameIRQ_Enable = 7;
        K6502_Write(0x4017, c.value);
        EXPECT_EQ(FrameStep, 0);
        EXPECT_EQ(FrameIRQ_Enable, c.enable) << int(c.value);
        EXPECT_EQ(APU_Reg[0x17], c.value);
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(Bus, SoundRegistersAndTheirCopy) {
    for (int i = 0; i < 20; ++i) pAPUSoundRegs[i] = RecordSound;
    K6502_Write(0x4000, 0x11);
    K6502_Write(0x4013, 0x22);
    K6502_Write(0x4015, 0x0F);
    APU_Mute = 1;
    K6502_Write(0x4002, 0x33);  // muted: kept in the copy only
    EXPECT_EQ(g_calls, (std::vector<Call>{{'p', 0x4000, 0x11}, {'p', 0x4013, 0x22}}));
    EXPECT_EQ(APU_Reg[0x00], 0x11);
    EXPECT_EQ(APU_Reg[0x13], 0x22);
    EXPECT_EQ(APU_Reg[0x15], 0x0F);
    EXPECT_EQ(APU_Reg[0x02], 0x33);

    // The channel enables still reach the sound unit while it is muted.
    int32_t queued = cur_event;
    K6502_Write(0x4015, 0x05);
    ASSERT_EQ(cur_event, queued + 1);
    EXPECT_EQ(ApuEventQueue[queued].type, APU_EVENT_CONTROL);
    EXPECT_EQ(ApuEventQueue[queued].data, 0x05);
    EXPECT_EQ(APU_Reg[0x15], 0x05);
}

TEST_F(Bus, WritesAbove4017ReachOnlyTheBoard) {
    for (int i = 0; i < 20; ++i) pAPUSoundRegs[i] = RecordSound;
    std::memset(SPRRAM, 0xCD, sizeof SPRRAM);
    uint8_t before[sizeof APU_Reg];
    std::memcpy(before, APU_Reg, sizeof before);
    K6502_Write(0x5114, 0x02);
    K6502_Write(0x4018, 0x03);
    K6502_Write(0x4034, 0x04);  // $4014 + $20: no DMA
    EXPECT_EQ(g_calls, (std::vector<Call>{{'a', 0x5114, 2}, {'a', 0x4018, 3}, {'a', 0x4034, 4}}));
    EXPECT_EQ(std::memcmp(before, APU_Reg, sizeof before), 0);
    EXPECT_EQ(SPRRAM[0], 0xCD);
    EXPECT_EQ(SPRRAM[255], 0xCD);
}

TEST_F(Bus, CartridgeRamWithoutBattery) {
    std::memset(g_page, 0x6B, sizeof g_page);
    SRAMBANK = g_page;
    K6502_Write(0x7000, 0x12);
    EXPECT_EQ(SRAM[0x1000], 0x12);
    EXPECT_EQ(g_page[0x1000], 0x6B);
    EXPECT_EQ(g_calls, (std::vector<Call>{{'s', 0x7000, 0x12}}));
    EXPECT_EQ(K6502_Read(0x7000), 0x6B);  // reads come through SRAMBANK
    SRAMBANK = SRAM;
    EXPECT_EQ(K6502_Read(0x7000), 0x12);
}

TEST_F(Bus, CartridgeRamWithBattery) {
    Load(0x02);
    ASSERT_NE(ROM_SRAM, 0);
    std::memset(g_page, 0x6B, sizeof g_page);
    SRAMBANK = g_page;  // ignored while the cartridge has battery RAM
    K6502_Write(0x7000, 0x12);
    K6502_Write(0x6000, 0x34);
    EXPECT_EQ(SRAM[0x1000], 0x12);
    EXPECT_EQ(SRAM[0x0000], 0x34);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(K6502_Read(0x7000), 0x12);
    EXPECT_EQ(K6502_Read(0x6000), 0x34);
    SRAMBANK = SRAM;
}

}  // namespace
