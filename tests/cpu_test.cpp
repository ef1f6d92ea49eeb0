// The 6502 interpreter: nestest, bursts and overshoot, interrupts, timing and odd opcodes.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Runs exactly one instruction (plus any interrupt taken at the start) and returns its
// cycles: with nothing carried over, a budget of 1 stops after the first instruction and
// leaves its cycles minus one as the overshoot.
int RunOne() {
    g_wPassedClocks = 0;
    K6502_Step(1);
    return g_wPassedClocks + 1;
}

// --- nestest -----------------------------------------------------------------------------

struct LogLine {
    unsigned pc, a, x, y, p, sp;
    long cyc;
    bool undocumented;
};

bool ParseLogLine(const std::string &text, LogLine &line) {
    size_t regs = text.find("A:");
    size_t cyc = text.find("CYC:");
    if (text.size() < 16 || regs == std::string::npos || cyc == std::string::npos) return false;
    line.undocumented = text[15] == '*';
    return std::sscanf(text.c_str(), "%4x", &line.pc) == 1 &&
           std::sscanf(text.c_str() + regs, "A:%x X:%x Y:%x P:%x SP:%x", &line.a, &line.x, &line.y,
                       &line.p, &line.sp) == 5 &&
           std::sscanf(text.c_str() + cyc, "CYC:%ld", &line.cyc) == 1;
}

TEST(Nestest, DocumentedInstructionsMatchTheLog) {
    OMBRIX_NEED_ROMS("cpu/nestest.nes", "cpu/nestest.log");
    std::vector<LogLine> log;
    {
        std::ifstream file(RomPath("cpu/nestest.log"));
        ASSERT_TRUE(file) << "missing nestest.log";
        std::string text;
        LogLine line{};
        while (std::getline(file, text) && ParseLogLine(text, line) && !line.undocumented)
            log.push_back(line);
    }
    ASSERT_GT(log.size(), 5000u);

    ASSERT_EQ(Ombrix_Load(RomPath("cpu/nestest.nes").c_str()), 0);
    K6502_Init();
    PC = 0xC000;
    SP = 0xFD;
    F = 0x24;
    // The log counts the 7 cycles of the power-on sequence before its first line.
    long cycles = log.front().cyc;
    for (size_t i = 0; i < log.size(); ++i) {
        const LogLine &want = log[i];
        SCOPED_TRACE("log line " + std::to_string(i + 1));
        ASSERT_EQ(PC, want.pc);
        ASSERT_EQ(A, want.a);
        ASSERT_EQ(X, want.x);
        ASSERT_EQ(Y, want.y);
        ASSERT_EQ(F & ~FLAG_B, want.p & ~FLAG_B);
        ASSERT_EQ(SP, want.sp);
        ASSERT_EQ(cycles, want.cyc);
        cycles += RunOne();
    }
    EXPECT_EQ(RAM[0x02], 0) << "nestest reports a failed documented instruction";
}

// --- a test-owned memory layout ----------------------------------------------------------

// 32 KB of program behind all four windows, filled with NOP. Vectors: NMI $9000, reset
// $8000, IRQ/BRK $A000.
uint8_t g_prg[0x8000];

class Cpu : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_prg, 0xEA, sizeof g_prg);
        Poke(0xFFFA, {0x00, 0x90, 0x00, 0x80, 0x00, 0xA0});
        ROMBANK0 = g_prg;
        ROMBANK1 = g_prg + 0x2000;
        ROMBANK2 = g_prg + 0x4000;
        ROMBANK3 = g_prg + 0x6000;
        SRAMBANK = SRAM;
        ROM_SRAM = 0;
        std::memset(RAM, 0, sizeof RAM);
        Mapper_InstallDefaults();
        K6502_Init();
        K6502_Reset();
    }
    void TearDown() override { Mapper_InstallDefaults(); }

    static void Poke(uint16_t addr, const std::vector<uint8_t> &bytes) {
        for (uint8_t b : bytes) g_prg[(addr++) & 0x7FFF] = b;
    }
    // The three bytes an interrupt or BRK pushed: {flags, PC low, PC high}.
    static std::vector<int> Pushed() {
        return {RAM[0x100 + static_cast<uint8_t>(SP + 1)],
                RAM[0x100 + static_cast<uint8_t>(SP + 2)],
                RAM[0x100 + static_cast<uint8_t>(SP + 3)]};
    }
};

TEST_F(Cpu, ResetState) {
    Poke(0xFFFC, {0x34, 0x12});
    A = X = Y = 0x55;
    F = 0xFF;
    SP = 0x10;
    g_wPassedClocks = 40;
    K6502_Set_Int_Wiring(1, 0);
    NMI_State = 0;
    IRQ_State = 1;
    RAM[0x1FF] = 0x77;
    K6502_Reset();
    EXPECT_EQ(PC, 0x1234);
    EXPECT_EQ(SP, 0xFF);
    EXPECT_EQ(F, 0x26);
    EXPECT_EQ(A | X | Y, 0);
    EXPECT_EQ(g_wPassedClocks, 0);
    EXPECT_EQ(NMI_State, NMI_Wiring);
    EXPECT_EQ(IRQ_State, 0);  // the board's IRQ wiring
    EXPECT_EQ(RAM[0x1FF], 0x77);

    // Init puts both lines back to the idle level 1, whatever the board chose.
    K6502_Init();
    EXPECT_EQ(NMI_State & NMI_Wiring & IRQ_State & IRQ_Wiring, 1);
}

TEST_F(Cpu, BurstsCarryTheirOvershoot) {
    // 2-cycle NOPs: 57 instructions reach 114 of 113, the next burst owes one cycle less.
    K6502_Step(113);
    EXPECT_EQ(PC, 0x8000 + 57);
    EXPECT_EQ(g_wPassedClocks, 1);
    K6502_Step(113);
    EXPECT_EQ(PC, 0x8000 + 57 + 56);
    EXPECT_EQ(g_wPassedClocks, 0);

    // Nothing runs when the carried cycles already cover the budget.
    g_wPassedClocks = 5;
    K6502_Step(5);
    K6502_Step(0);
    EXPECT_EQ(PC, 0x8000 + 113);
    EXPECT_EQ(g_wPassedClocks, 0);
}

TEST_F(Cpu, NmiOnAZeroBudget) {
    PC = 0x8123;
    F = 0x24 | FLAG_D | FLAG_B;
    g_wPassedClocks = 3;
    NMI_State = 0;
    K6502_Step(0);
    EXPECT_EQ(PC, 0x9000);
    EXPECT_EQ(g_wPassedClocks, 10);
    EXPECT_EQ(NMI_State, 1);
    EXPECT_EQ(SP, 0xFC);
    EXPECT_EQ(Pushed(), (std::vector<int>{0x2C, 0x23, 0x81}));  // B pushed as 0
    EXPECT_EQ(F, 0x24 | FLAG_B);                                // D cleared, I set
}

TEST_F(Cpu, NmiWinsAndTheIrqWaits) {
    F = 0x20;
    NMI_State = 0;
    IRQ_State = 0;
    K6502_Step(0);
    EXPECT_EQ(PC, 0x9000);
    EXPECT_EQ(NMI_State, 1);
    EXPECT_EQ(IRQ_State, 0);
    // The NMI set I, so later bursts keep the IRQ pending.
    g_wPassedClocks = 0;
    K6502_Step(10);
    EXPECT_EQ(PC, 0x9000 + 5);
    EXPECT_EQ(IRQ_State, 0);
}

TEST_F(Cpu, HeldIrqIsTakenByTheNextUnmaskedBurst) {
    F = 0x24;
    IRQ_State = 0;
    K6502_Step(4);
    EXPECT_EQ(PC, 0x8002);
    EXPECT_EQ(IRQ_State, 0);
    F &= ~FLAG_I;
    g_wPassedClocks = 0;
    K6502_Step(0);
    EXPECT_EQ(PC, 0xA000);
    EXPECT_EQ(IRQ_State, 1);
    EXPECT_EQ(g_wPassedClocks, 7);
    EXPECT_EQ(Pushed(), (std::vector<int>{0x20, 0x02, 0x80}));
}

TEST_F(Cpu, CliTakesAHeldIrqAtOnce) {
    Poke(0x8000, {0x58});  // CLI
    F = 0x24;
    IRQ_State = 0;
    EXPECT_EQ(RunOne(), 9);
    EXPECT_EQ(PC, 0xA000);
    EXPECT_EQ(IRQ_State, 1);
    EXPECT_EQ(F, 0x24);
    EXPECT_EQ(Pushed(), (std::vector<int>{0x20, 0x01, 0x80}));  // I already clear, B clear

    // Without a request CLI is an ordinary 2-cycle instruction.
    PC = 0x8000;
    EXPECT_EQ(RunOne(), 2);
    EXPECT_EQ(PC, 0x8001);
}

TEST_F(Cpu, CliWithIAlreadyClearTakesNothing) {
    // A request raised inside the burst while I is clear is no held request: CLI leaves it
    // for the next burst.
    MapperApu = [](uint16_t, uint8_t) { IRQ_State = 0; };
    Poke(0x8000, {0x8D, 0x00, 0x41, 0x58});  // STA $4100 (raises the IRQ), CLI
    F = 0x20;
    K6502_Step(6);
    EXPECT_EQ(PC, 0x8004);
    EXPECT_EQ(IRQ_State, 0);
    EXPECT_EQ(g_wPassedClocks, 0);
}

TEST_F(Cpu, PlpAndRtiLeaveAHeldIrqForTheNextBurst) {
    // The stack holds flags 0x00 for PLP; then flags 0x00 and $8100 for RTI.
    Poke(0x8000, {0x28, 0x40});  // PLP, RTI
    SP = 0xF0;
    RAM[0x1F1] = 0x00;
    RAM[0x1F2] = 0x00;
    RAM[0x1F3] = 0x00;
    RAM[0x1F4] = 0x81;
    F = 0x24;
    IRQ_State = 0;
    K6502_Step(10);  // PLP 4 + RTI 6
    EXPECT_EQ(PC, 0x8100);
    EXPECT_EQ(F, 0x20);
    EXPECT_EQ(IRQ_State, 0);
    EXPECT_EQ(g_wPassedClocks, 0);
    K6502_Step(0);
    EXPECT_EQ(PC, 0xA000);
    EXPECT_EQ(IRQ_State, 1);
}

TEST_F(Cpu, PlpOfZeroLeavesOnlyR) {
    Poke(0x8000, {0x28});
    SP = 0xF0;
    RAM[0x1F1] = 0x00;
    F = 0xFF;
    EXPECT_EQ(RunOne(), 4);
    EXPECT_EQ(F, 0x20);
    EXPECT_EQ(SP, 0xF1);
}

TEST_F(Cpu, BrkPushesAndFlags) {
    Poke(0x8000, {0x00, 0x99});
    F = 0x20 | FLAG_D | FLAG_C;
    EXPECT_EQ(RunOne(), 7);
    EXPECT_EQ(PC, 0xA000);
    EXPECT_EQ(SP, 0xFC);
    EXPECT_EQ(Pushed(), (std::vector<int>{0x20 | FLAG_D | FLAG_C | FLAG_B, 0x02, 0x80}));
    EXPECT_EQ(F, 0x20 | FLAG_B | FLAG_I | FLAG_C);
}

TEST_F(Cpu, PhpKeepsBInF) {
    Poke(0x8000, {0x08});  // PHP
    F = 0x20;
    EXPECT_EQ(RunOne(), 3);
    EXPECT_EQ(F, 0x30);
    EXPECT_EQ(RAM[0x1FF], 0x30);
}

TEST_F(Cpu, DecimalFlagDoesNotAdjust) {
    Poke(0x8000, {0x69, 0x09, 0xE9, 0x01});  // ADC #$09, SBC #$01
    A = 0x09;
    F = 0x20 | FLAG_D;
    RunOne();
    EXPECT_EQ(A, 0x12);
    EXPECT_EQ(F, 0x20 | FLAG_D);
    RunOne();
    EXPECT_EQ(A, 0x10);  // C clear: 0x12 - 1 - 1, no adjustment
    EXPECT_EQ(F, 0x20 | FLAG_D | FLAG_C);
}

TEST_F(Cpu, JmpIndirectWrapsInItsPage) {
    Poke(0x8000, {0x6C, 0xFF, 0x02});
    RAM[0x2FF] = 0x34;
    RAM[0x200] = 0x92;
    RAM[0x300] = 0x55;
    EXPECT_EQ(RunOne(), 5);
    EXPECT_EQ(PC, 0x9234);
}

TEST_F(Cpu, BranchCosts) {
    struct Case {
        uint16_t at;
        uint8_t op, offset, flags;
        uint16_t target;
        int cycles;
    };
    const Case cases[] = {
        {0x80FC, 0xD0, 0x02, 0x20, 0x8100, 4},  // BNE taken into the next page
        {0x80FC, 0xD0, 0xF2, 0x20, 0x80F0, 3},  // taken, same page
        {0x8100, 0xD0, 0xEE, 0x20, 0x80F0, 4},  // backwards into the previous page
        {0x80FC, 0xD0, 0x02, 0x22, 0x80FE, 2},  // not taken
        {0x80FC, 0x10, 0x02, 0xA0, 0x80FE, 2},  // BPL with N set
        {0x80FC, 0x30, 0x02, 0xA0, 0x8100, 4},  // BMI with N set
        {0x80FC, 0xB0, 0x7F, 0x21, 0x817D, 4}, {0x80FC, 0x90, 0x80, 0x20, 0x807E, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << std::hex << int(c.op) << " at " << c.at);
        Poke(c.at, {c.op, c.offset});
        PC = c.at;
        F = c.flags;
        EXPECT_EQ(RunOne(), c.cycles);
        EXPECT_EQ(PC, c.target);
    }
}

TEST_F(Cpu, IndexedCosts) {
    struct Case {
        std::vector<uint8_t> code;
        int cycles;
    };
    RAM[0x10] = 0xFF;  // ($10) = $12FF
    RAM[0x11] = 0x12;
    RAM[0x20] = 0x00;  // ($20) = $1200
    RAM[0x21] = 0x12;
    const Case cases[] = {
        {{0xBD, 0xFF, 0x12}, 5},                     // LDA $12FF,X crosses
        {{0xBD, 0x00, 0x12}, 4},                     // LDA $1200,X
        {{0xB9, 0xFF, 0x12}, 5},                     // LDA $12FF,Y
        {{0xBE, 0xFF, 0x12}, 5},                     // LDX $12FF,Y
        {{0xBC, 0xFF, 0x12}, 5},                     // LDY $12FF,X
        {{0x7D, 0xFF, 0x12}, 5},                     // ADC $12FF,X
        {{0xB1, 0x10}, 6},                           // LDA ($10),Y crosses
        {{0xB1, 0x20}, 5},                           // LDA ($20),Y
        {{0x9D, 0xFF, 0x12}, 5},                     // STA $12FF,X: stores never pay for the page
        {{0x9D, 0x00, 0x12}, 5}, {{0x91, 0x10}, 6},  // STA ($10),Y
        {{0x91, 0x20}, 6},       {{0xFE, 0xFF, 0x12}, 7},  // INC $12FF,X
        {{0x1E, 0x00, 0x12}, 7},                           // ASL $1200,X
        {{0xA1, 0x10}, 6},                                 // LDA ($10,X)
        {{0xB5, 0xFF}, 4},  // LDA $FF,X wraps in zero page, no extra cycle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "opcode " << std::hex << int(c.code[0]));
        Poke(0x8000, c.code);
        PC = 0x8000;
        X = Y = 1;
        EXPECT_EQ(RunOne(), c.cycles);
        EXPECT_EQ(PC, 0x8000 + c.code.size());
    }
}

int g_io_calls;

TEST_F(Cpu, UndocumentedOpcodes) {
    struct Case {
        uint8_t op;
        int length, cycles;
    };
    const Case cases[] = {
        {0x02, 1, 2}, {0xEB, 1, 2}, {0xA3, 1, 2}, {0x9C, 1, 2}, {0x9E, 1, 2}, {0xFF, 1, 2},
        {0x0C, 3, 4}, {0xFC, 3, 4}, {0x80, 2, 2}, {0xE2, 2, 2}, {0x04, 2, 3}, {0x64, 2, 3},
        {0x14, 2, 4}, {0xF4, 2, 4}, {0x1A, 1, 2}, {0xFA, 1, 2},
    };
    // The operand bytes name an I/O address: nothing may be read or written there.
    MapperReadApu = [](uint16_t) -> uint8_t {
        ++g_io_calls;
        return 0;
    };
    MapperApu = [](uint16_t, uint8_t) { ++g_io_calls; };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "opcode " << std::hex << int(c.op));
        g_io_calls = 0;
        Poke(0x8000, {c.op, 0x18, 0x40});
        PC = 0x8000;
        A = 0x40;
        X = 0x01;
        Y = 0x02;
        F = 0x24;
        SP = 0xFD;
        EXPECT_EQ(RunOne(), c.cycles);
        EXPECT_EQ(PC, 0x8000 + c.length);
        EXPECT_EQ(A, 0x40);
        EXPECT_EQ(X, 0x01);
        EXPECT_EQ(Y, 0x02);
        EXPECT_EQ(F, 0x24);
        EXPECT_EQ(SP, 0xFD);
        EXPECT_EQ(g_io_calls, 0);
    }
}

// Every access is one call at the bus, stamped with the cycles of the burst so far.
struct Access {
    char kind;
    uint16_t addr;
    int value;
    uint16_t clock;
    bool operator==(const Access &) const = default;
};
std::vector<Access> g_accesses;
void PrintTo(const Access &a, std::ostream *os) {
    *os << a.kind << " $" << std::hex << a.addr << std::dec << " " << a.value << " @" << a.clock;
}

TEST_F(Cpu, BusAccessesAndTheirTimeStamps) {
    g_accesses.clear();
    MapperReadApu = [](uint16_t a) -> uint8_t {
        g_accesses.push_back({'r', a, -1, g_wPassedClocks});
        return 0x41;
    };
    MapperApu = [](uint16_t a, uint8_t v) { g_accesses.push_back({'w', a, v, g_wPassedClocks}); };
    Poke(0x8000, {
                     0xEA,              // NOP                    2
                     0xBD, 0xFF, 0x40,  // LDA $40FF,X (X=1)      5: read at 2 + 1
                     0x8D, 0x00, 0x41,  // STA $4100              4: write at 7
                     0xEE, 0x00, 0x41,  // INC $4100              6: read and write at 11
                     0x1E, 0xFF, 0x40,  // ASL $40FF,X            7: read and write at 17
                     0x9D, 0xFF, 0x40,  // STA $40FF,X            5: write at 24, nothing read
                     0x91, 0x10,        // STA ($10),Y (Y=1)      6: write at 29
                 });
    RAM[0x10] = 0xFF;
    RAM[0x11] = 0x40;
    X = Y = 1;
    K6502_Step(35);
    EXPECT_EQ(PC, 0x8012);
    EXPECT_EQ(g_wPassedClocks, 0);
    const std::vector<Access> want = {
        {'r', 0x4100, -1, 3},    {'w', 0x4100, 0x41, 7},  {'r', 0x4100, -1, 11},
        {'w', 0x4100, 0x42, 11}, {'r', 0x4100, -1, 17},   {'w', 0x4100, 0x82, 17},
        {'w', 0x4100, 0x41, 24}, {'w', 0x4100, 0x41, 29},
    };
    EXPECT_EQ(g_accesses, want);
}

// Cartridge RAM is read and stored without a call out, as the bus would: reads from SRAMBANK
// without a battery, stores into SRAM, and the board's $6000 hook called only when it listens.
TEST_F(Cpu, CartridgeRamReadsAndStores) {
    struct Case {
        const char *name;
        uint8_t battery;
        bool bank_on_rom;  // SRAMBANK on a program page rather than on SRAM
        bool hook;         // a board hook of its own at $6000
        int a;             // what LDA $6005 gives
        std::vector<Access> calls;
    };
    const Case cases[] = {
        {"battery RAM", 1, false, false, 0x55, {}},
        {"battery RAM, the hook never called", 1, true, true, 0x55, {}},
        {"no battery, reads through SRAMBANK", 0, true, false, 0xEA, {}},
        {"no battery, the board listens", 0, false, true, 0x55, {{'w', 0x6006, 0x55, 4}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        g_accesses.clear();
        if (c.hook)
            MapperSram = [](uint16_t a, uint8_t v) {
                g_accesses.push_back({'w', a, v, g_wPassedClocks});
            };
        ROM_SRAM = c.battery;
        SRAMBANK = c.bank_on_rom ? g_prg + 0x2000 : SRAM;  // NOPs, away from the code
        std::memset(SRAM, 0, sizeof SRAM);
        SRAM[5] = 0x55;
        Poke(0x8000, {
                         0xAD, 0x05, 0x60,  // LDA $6005    4
                         0x8D, 0x06, 0x60,  // STA $6006    4: stored at 4
                     });
        K6502_Step(8);
        EXPECT_EQ(PC, 0x8006);
        EXPECT_EQ(A, c.a);
        EXPECT_EQ(SRAM[6], c.a);
        EXPECT_EQ(g_accesses, c.calls);
    }
}

TEST_F(Cpu, StackWrapsInPageOne) {
    Poke(0x8000, {0x48, 0x68});  // PHA, PLA
    SP = 0x00;
    A = 0x80;
    EXPECT_EQ(RunOne(), 3);
    EXPECT_EQ(RAM[0x100], 0x80);
    EXPECT_EQ(SP, 0xFF);
    A = 0;
    EXPECT_EQ(RunOne(), 4);
    EXPECT_EQ(A, 0x80);
    EXPECT_EQ(SP, 0x00);
    EXPECT_EQ(F & (FLAG_N | FLAG_Z), FLAG_N);
}

// --- every opcode against the datasheet --------------------------------------------------

// The instruction set written out independently of the interpreter: each documented opcode
// with its addressing mode and the class that sets its cost and its data accesses.
enum Mode { IMP, IMM, ZP, ZPX, ZPY, ABS, ABX, ABY, IZX, IZY, REL, IND };
enum Kind { READ, STORE, RMW, FIXED };
struct Opcode {
    bool documented = false;
    Mode mode = IMP;
    Kind kind = FIXED;
    int cycles = 2;  // FIXED only
};

std::vector<Opcode> OpcodeTable() {
    std::vector<Opcode> t(256);
    auto set = [&](int op, Mode m, Kind k, int cycles = 0) { t[op] = {true, m, k, cycles}; };
    // Columns: immediate, zp, zp,X, zp,Y, abs, abs,X, abs,Y, (zp,X), (zp),Y; -1 is no such mode.
    struct Group {
        Kind kind;
        int op[9];
    };
    const Group groups[] = {
        {READ, {0xA9, 0xA5, 0xB5, -1, 0xAD, 0xBD, 0xB9, 0xA1, 0xB1}},  // LDA
        {READ, {0xA2, 0xA6, -1, 0xB6, 0xAE, -1, 0xBE, -1, -1}},        // LDX
        {READ, {0xA0, 0xA4, 0xB4, -1, 0xAC, 0xBC, -1, -1, -1}},        // LDY
        {READ, {0x09, 0x05, 0x15, -1, 0x0D, 0x1D, 0x19, 0x01, 0x11}},  // ORA
        {READ, {0x29, 0x25, 0x35, -1, 0x2D, 0x3D, 0x39, 0x21, 0x31}},  // AND
        {READ, {0x49, 0x45, 0x55, -1, 0x4D, 0x5D, 0x59, 0x41, 0x51}},  // EOR
        {READ, {0x69, 0x65, 0x75, -1, 0x6D, 0x7D, 0x79, 0x61, 0x71}},  // ADC
        {READ, {0xE9, 0xE5, 0xF5, -1, 0xED, 0xFD, 0xF9, 0xE1, 0xF1}},  // SBC
        {READ, {0xC9, 0xC5, 0xD5, -1, 0xCD, 0xDD, 0xD9, 0xC1, 0xD1}},  // CMP
        {READ, {0xE0, 0xE4, -1, -1, 0xEC, -1, -1, -1, -1}},            // CPX
        {READ, {0xC0, 0xC4, -1, -1, 0xCC, -1, -1, -1, -1}},            // CPY
        {READ, {-1, 0x24, -1, -1, 0x2C, -1, -1, -1, -1}},              // BIT
        {STORE, {-1, 0x85, 0x95, -1, 0x8D, 0x9D, 0x99, 0x81, 0x91}},   // STA
        {STORE, {-1, 0x86, -1, 0x96, 0x8E, -1, -1, -1, -1}},           // STX
        {STORE, {-1, 0x84, 0x94, -1, 0x8C, -1, -1, -1, -1}},           // STY
        {RMW, {-1, 0x06, 0x16, -1, 0x0E, 0x1E, -1, -1, -1}},           // ASL
        {RMW, {-1, 0x46, 0x56, -1, 0x4E, 0x5E, -1, -1, -1}},           // LSR
        {RMW, {-1, 0x26, 0x36, -1, 0x2E, 0x3E, -1, -1, -1}},           // ROL
        {RMW, {-1, 0x66, 0x76, -1, 0x6E, 0x7E, -1, -1, -1}},           // ROR
        {RMW, {-1, 0xE6, 0xF6, -1, 0xEE, 0xFE, -1, -1, -1}},           // INC
        {RMW, {-1, 0xC6, 0xD6, -1, 0xCE, 0xDE, -1, -1, -1}},           // DEC
    };
    const Mode columns[9] = {IMM, ZP, ZPX, ZPY, ABS, ABX, ABY, IZX, IZY};
    for (const Group &g : groups)
        for (int i = 0; i < 9; ++i)
            if (g.op[i] >= 0) set(g.op[i], columns[i], g.kind);
    // Accumulator shifts, register steps, transfers, flags and NOP.
    for (int op : {0x0A, 0x4A, 0x2A, 0x6A, 0xE8, 0xC8, 0xCA, 0x88, 0xAA, 0xA8, 0x8A,
                   0x98, 0xBA, 0x9A, 0x18, 0x38, 0x58, 0x78, 0xB8, 0xD8, 0xF8, 0xEA})
        set(op, IMP, FIXED, 2);
    set(0x48, IMP, FIXED, 3);  // PHA
    set(0x08, IMP, FIXED, 3);  // PHP
    set(0x68, IMP, FIXED, 4);  // PLA
    set(0x28, IMP, FIXED, 4);  // PLP
    set(0x4C, ABS, FIXED, 3);  // JMP
    set(0x6C, IND, FIXED, 5);  // JMP ()
    set(0x20, ABS, FIXED, 6);  // JSR
    set(0x60, IMP, FIXED, 6);  // RTS
    set(0x40, IMP, FIXED, 6);  // RTI
    set(0x00, IMP, FIXED, 7);  // BRK
    for (int op : {0x10, 0x30, 0x50, 0x70, 0x90, 0xB0, 0xD0, 0xF0}) set(op, REL, FIXED, 0);
    return t;
}

// The undocumented opcodes that step over operands: {bytes skipped, cycles}.
std::vector<std::pair<int, int>> SkippingNops() {
    std::vector<std::pair<int, int>> t(256, {0, 2});
    for (int op : {0x80, 0x82, 0x89, 0xC2, 0xE2}) t[op] = {1, 2};
    for (int op : {0x04, 0x44, 0x64}) t[op] = {1, 3};
    for (int op : {0x14, 0x34, 0x54, 0x74, 0xD4, 0xF4}) t[op] = {1, 4};
    for (int op : {0x0C, 0x1C, 0x3C, 0x5C, 0x7C, 0xDC, 0xFC}) t[op] = {2, 4};
    return t;
}

int BaseCycles(Mode m, Kind k) {
    static const int read[] = {0, 2, 3, 4, 4, 4, 4, 4, 6, 5};
    static const int store[] = {0, 0, 3, 4, 4, 4, 5, 5, 6, 6};
    static const int rmw[] = {0, 0, 5, 6, 0, 6, 7, 0, 0, 0};
    return (k == READ ? read : k == STORE ? store : rmw)[m];
}

int Length(Mode m) {
    if (m == IMP) return 1;
    return (m == ABS || m == ABX || m == ABY || m == IND) ? 3 : 2;
}

TEST(OpcodeTable, CoversTheInstructionSet) {
    std::vector<Opcode> t = OpcodeTable();
    std::vector<std::pair<int, int>> nops = SkippingNops();
    int documented = 0, skipping = 0;
    for (int op = 0; op < 256; ++op) {
        documented += t[op].documented;
        skipping += !t[op].documented && nops[op] != std::pair<int, int>{0, 2};
    }
    EXPECT_EQ(documented, 151);
    EXPECT_EQ(skipping, 21);  // plus the six one-byte ones, which cost what the others do
}

// Each opcode runs once with X = 1, Y = 2 and every effective address in $4000-$5FFF, where the
// board's hooks log each access with its time stamp; a second run moves the base addresses to
// $41FF so that indexing crosses into the next page.
TEST_F(Cpu, EveryOpcodeCostsAndAccessesAsTheDatasheetSays) {
    const std::vector<Opcode> table = OpcodeTable();
    const std::vector<std::pair<int, int>> nops = SkippingNops();
    MapperReadApu = [](uint16_t a) -> uint8_t {
        g_accesses.push_back({'r', a, -1, g_wPassedClocks});
        return 0x41;
    };
    MapperApu = [](uint16_t a, uint8_t v) { g_accesses.push_back({'w', a, v, g_wPassedClocks}); };
    for (int op = 0; op < 256; ++op) {
        for (bool cross : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "opcode " << std::hex << op << (cross ? " crossing" : ""));
            const Opcode &o = table[op];
            const uint8_t lo = cross ? 0xFF : 0x00;
            const bool zero_page =
                o.mode == ZP || o.mode == ZPX || o.mode == ZPY || o.mode == IZX || o.mode == IZY;
            std::memset(RAM, 0, 0x800);
            RAM[0x10] = lo;  // ($10) = $4100 or $41FF; ($10,X) reads $11-$12 = $4141
            RAM[0x11] = 0x41;
            RAM[0x12] = 0x41;
            RAM[0x1FE] = 0x00;  // stack: flags / RTS low, then $9234 / RTS high
            RAM[0x1FF] = 0x34;
            RAM[0x100] = 0x92;
            Poke(0x8000, {static_cast<uint8_t>(op), zero_page ? uint8_t{0x10} : lo, 0x41});
            PC = 0x8000;
            A = 0x81;
            X = 1;
            Y = 2;
            SP = 0xFD;
            F = 0x24;
            g_accesses.clear();
            int cycles = RunOne();

            int want_cycles;
            int want_pc;
            std::vector<Access> want;
            const uint16_t base = static_cast<uint16_t>(0x4100 | lo);
            if (!o.documented) {
                want_cycles = nops[op].second;
                want_pc = 0x8001 + nops[op].first;
                EXPECT_EQ(A, 0x81);
                EXPECT_EQ(X | (Y << 8), 0x201);
                EXPECT_EQ(SP, 0xFD);
                EXPECT_EQ(F, 0x24);
            } else if (o.kind == FIXED) {
                want_cycles = o.cycles;
                want_pc = 0x8000 + Length(o.mode);
                switch (op) {
                    case 0x4C: want_pc = base; break;
                    case 0x20: want_pc = base; break;
                    case 0x6C: {  // the pointer's high byte does not carry
                        uint16_t high = cross ? 0x4100 : 0x4101;
                        want = {{'r', base, -1, 0}, {'r', high, -1, 0}};
                        want_pc = 0x4141;
                        break;
                    }
                    case 0x60: want_pc = 0x3401; break;
                    case 0x40: want_pc = 0x9234; break;
                    case 0x00: want_pc = 0xA000; break;
                }
                if (o.mode == REL) {
                    // F = 0x24: N, V, C and Z clear, so BPL, BVC, BCC and BNE branch.
                    bool taken = (op & 0x20) == 0;
                    want_cycles = taken ? 3 : 2;
                    want_pc = taken ? 0x8002 + static_cast<int8_t>(lo) : 0x8002;
                }
            } else {
                want_cycles = BaseCycles(o.mode, o.kind);
                want_pc = 0x8000 + Length(o.mode);
                uint16_t ea = 0;
                bool bus = true;
                switch (o.mode) {
                    case ABS: ea = base; break;
                    case ABX: ea = static_cast<uint16_t>(base + 1); break;
                    case ABY:
                    case IZY: ea = static_cast<uint16_t>(base + 2); break;
                    case IZX: ea = 0x4141; break;
                    default: bus = false; break;
                }
                bool crossed = cross && (o.mode == ABX || o.mode == ABY || o.mode == IZY);
                if (o.kind == READ && crossed) ++want_cycles;
                uint16_t stamp = o.kind == READ && crossed ? 1 : 0;
                int stored = (op == 0x8E || op == 0x86 || op == 0x96)   ? 1  // X
                             : (op == 0x8C || op == 0x84 || op == 0x94) ? 2  // Y
                                                                        : 0x81;
                if (bus && o.kind == READ) want = {{'r', ea, -1, stamp}};
                if (bus && o.kind == STORE) want = {{'w', ea, stored, 0}};
                if (bus && o.kind == RMW) {
                    int result = op == 0x0E || op == 0x1E   ? 0x82
                                 : op == 0x4E || op == 0x5E ? 0x20
                                 : op == 0x2E || op == 0x3E ? 0x82
                                 : op == 0x6E || op == 0x7E ? 0x20
                                 : op == 0xEE || op == 0xFE ? 0x42
                                                            : 0x40;
                    want = {{'r', ea, -1, 0}, {'w', ea, result, 0}};
                }
            }
            EXPECT_EQ(cycles, want_cycles);
            EXPECT_EQ(PC, want_pc);
            EXPECT_EQ(g_accesses, want);
        }
    }
}

}  // namespace

// Code is fetched from the memory behind PC as it is at each fetch: a board hook reached by
// an access re-points a window under the running code, and the very next instruction comes
// from the new page; code in RAM sees its own stores; register pages are read byte by byte.
uint8_t g_alt[0x2000];
uint8_t *g_alt_target;
int g_io_reads;
static void RepointWrite(uint16_t, uint8_t) { ROMBANK0 = g_alt; }
static void RepointSram(uint16_t, uint8_t) { SRAMBANK = g_alt; }
static uint8_t RepointRead(uint16_t) {
    ROMBANK0 = g_alt;
    return 0;
}
// Code in the register pages: LDA #$77 from $4020 on, then NOPs.
static uint8_t CodeFromIo(uint16_t a) {
    ++g_io_reads;
    return a == 0x4020 ? 0xA9 : a == 0x4021 ? 0x77 : 0xEA;
}

TEST_F(Cpu, CodeFollowsWindowsRepointedByHooks) {
    struct Case {
        const char *name;
        uint16_t start;
        std::vector<uint8_t> code;  // at start, in the current window
        int expect_a;
        uint16_t cycles;  // the program and the LDA after it
    };
    // Each program ends with LDA #$11 at the same place; the other page has LDA #$22 there.
    const Case cases[] = {
        {"write to $8000", 0x8000, {0x8D, 0x00, 0x80}, 0x22, 6},
        {"read of $4100", 0x8000, {0xAD, 0x00, 0x41}, 0x22, 6},
        {"write to $6000", 0x6000, {0x8D, 0x00, 0x60}, 0x22, 6},
        {"RAM sees its store", 0x0300, {0xA9, 0x5A, 0x8D, 0x06, 0x03}, 0x5A, 8},
        {"RAM mirror", 0x0B00, {0xA9, 0x5A, 0x8D, 0x06, 0x03}, 0x5A, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MapperWrite = RepointWrite;
        MapperSram = RepointSram;
        MapperReadApu = RepointRead;
        std::memset(g_alt, 0xEA, sizeof g_alt);
        uint8_t *page = c.start >= 0x8000 ? g_prg : c.start >= 0x6000 ? SRAMBANK : RAM;
        int at = c.start & (c.start >= 0x6000 ? 0x1FFF : 0x7FF);
        for (size_t i = 0; i < c.code.size(); ++i) page[at + i] = g_alt[at + i] = c.code[i];
        int next = at + static_cast<int>(c.code.size());
        page[next] = g_alt[next] = 0xA9;  // LDA #
        page[next + 1] = 0x11;
        g_alt[next + 1] = 0x22;
        PC = c.start;
        K6502_Step(c.cycles);
        EXPECT_EQ(A, c.expect_a);
        EXPECT_EQ(PC, c.start + c.code.size() + 2);
    }

    SetUp();
    MapperReadApu = CodeFromIo;
    g_io_reads = 0;
    PC = 0x4020;
    K6502_Step(6);  // LDA #$77, NOP, NOP
    EXPECT_EQ(A, 0x77);
    EXPECT_EQ(g_io_reads, 4);
    EXPECT_EQ(PC, 0x4024);
}

// An absolute operand is read from the memory behind each of its bytes wherever the 2 KB code
// windows end: both bytes in one window, split over two, or both in the next.
TEST_F(Cpu, AbsoluteOperandsAcrossTheEndOfACodeWindow) {
    for (uint16_t start : {0x87FC, 0x87FD, 0x87FE, 0x87FF, 0x8800}) {
        SCOPED_TRACE(start);
        SetUp();
        RAM[0x234] = 0x5C;
        RAM[0x235] = 0x00;
        Poke(start, {0xAD, 0x34, 0x12, 0xAE, 0x35, 0x12});  // LDA $1234, LDX $1235
        PC = start;
        X = 0x77;
        K6502_Step(8);
        EXPECT_EQ(A, 0x5C);
        EXPECT_EQ(X, 0x00);
        EXPECT_EQ(PC, start + 6);
    }
    // Code in RAM whose operand runs from the last byte of one mirror into the next.
    SetUp();
    RAM[0x7FE] = 0xAD;  // LDA $07FD at $07FE: its high byte is $0800, RAM's byte 0
    RAM[0x7FF] = 0xFD;
    RAM[0x000] = 0x07;
    RAM[0x7FD] = 0x42;
    PC = 0x07FE;
    K6502_Step(4);
    EXPECT_EQ(A, 0x42);
    EXPECT_EQ(PC, 0x0801);
}

// Idle loops and countdowns are run in whole passes at once; the burst must still end on the
// same instruction with the same registers, flags, memory and overshoot as when every
// instruction runs one by one (a burst of one cycle runs exactly one instruction).
TEST_F(Cpu, SkippedLoopsEndBurstsExactlyAsSteppedOnes) {
    struct Case {
        const char *name;
        uint16_t at;
        std::vector<uint8_t> code;
    };
    const Case cases[] = {
        // LDX #200; DEX; BNE -3; LDA #1; STA $10; JMP *
        {"countdown X",
         0x8000,
         {0xA2, 200, 0xCA, 0xD0, 0xFD, 0xA9, 1, 0x85, 0x10, 0x4C, 0x09, 0x80}},
        // LDY #7 at $80FC, DEY at $80FE, BNE at $80FF back across nothing; then a long one
        // whose branch crosses into the next page: DEY at $81FF, BNE at $8200.
        {"countdown Y", 0x80FC, {0xA0, 7, 0x88, 0xD0, 0xFD, 0xA0, 150, 0x4C, 0xFF, 0x81}},
        // Countdowns closed by other branches than BNE end elsewhere: LDX #5; DEX; BPL -3 runs
        // through 0 to $FF, LDY #$85; DEY; BMI -3 stops at $7F, LDX #1; DEX; BEQ -3 passes
        // once, and LDX #3; CLC; DEX; BCC -3 never stops.
        {"countdown X through 0",
         0x8000,
         {0xA2, 5, 0xCA, 0x10, 0xFD, 0xA9, 1, 0x85, 0x10, 0x4C, 0x09, 0x80}},
        {"countdown Y while negative",
         0x8000,
         {0xA0, 0x85, 0x88, 0x30, 0xFD, 0xA9, 1, 0x85, 0x10, 0x4C, 0x09, 0x80}},
        {"countdown X at 0",
         0x8000,
         {0xA2, 1, 0xCA, 0xF0, 0xFD, 0xA9, 1, 0x85, 0x10, 0x4C, 0x09, 0x80}},
        {"countdown X forever", 0x8000, {0xA2, 3, 0x18, 0xCA, 0x90, 0xFD}},
        // LDA $10; BEQ -4: waiting for a flag in RAM.
        {"RAM flag", 0x8000, {0xA5, 0x10, 0xF0, 0xFC}},
        // LDA $6010; BEQ -5: the same in cartridge RAM; INC $6010; JMP $8000 stores there.
        {"cartridge RAM flag", 0x8000, {0xAD, 0x10, 0x60, 0xF0, 0xFB}},
        {"cartridge RAM store", 0x8000, {0xEE, 0x10, 0x60, 0x4C, 0x00, 0x80}},
        // BIT $2002; BPL -5: polling the status outside vertical blank.
        {"status poll", 0x8000, {0x2C, 0x02, 0x20, 0x10, 0xFB}},
        // JMP *
        {"jump to itself", 0x8000, {0x4C, 0x00, 0x80}},
        // LDA $10; BNE +2; INC $10; JMP $8000: a store on the first pass only, then a wait.
        {"store, then wait", 0x8000, {0xA5, 0x10, 0xD0, 0x02, 0xE6, 0x10, 0x4C, 0x00, 0x80}},
        // INC $10; JMP $8000: a store every pass, nothing to skip.
        {"store", 0x8000, {0xE6, 0x10, 0x4C, 0x00, 0x80}},
        // LDA $2007; CLC; BCC -6: each read moves the address.
        {"data port", 0x8000, {0xAD, 0x07, 0x20, 0x18, 0x90, 0xFA}},
        // INX; LDA #0; BEQ -5: the registers differ every pass.
        {"counting up", 0x8000, {0xE8, 0xA9, 0x00, 0xF0, 0xFB}},
    };
    const uint8_t long_tail[] = {0x88, 0xD0, 0xFD, 0x4C, 0x03, 0x82};  // at $81FF
    struct Machine {
        uint16_t pc, clk, addr;
        uint8_t a, x, y, f, sp, ram10, sram10;
        bool operator==(const Machine &) const = default;
    };
    auto now = [] {
        return Machine{PC, g_wPassedClocks, PPU_Addr, A, X, Y, F, SP, RAM[0x10], SRAM[0x10]};
    };
    for (const Case &c : cases) {
        for (uint16_t budget : {1, 2, 5, 6, 7, 12, 113, 114, 500, 1001, 1999, 4000, 29780}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << budget << " cycles");
            auto start = [&] {
                std::memset(g_prg, 0xEA, sizeof g_prg);
                Poke(c.at, c.code);
                Poke(0x81FF, {long_tail, long_tail + sizeof long_tail});
                std::memset(RAM, 0, sizeof RAM);
                std::memset(SRAM, 0, sizeof SRAM);
                K6502_Reset();
                PC = c.at;
                for (int i = 0; i < 16; ++i) PPUBANK[i] = PPURAM + i * 0x400;
                PPU_Addr = 0;
                PPU_Increment = 1;
                PPU_R2 = 0;
            };
            start();
            K6502_Step(budget);
            const Machine burst = now();
            start();
            long cycles = 0;
            while (cycles < budget) cycles += RunOne();
            g_wPassedClocks = static_cast<uint16_t>(cycles - budget);
            EXPECT_EQ(burst, now());
        }
    }
}

// N and Z kept from the last result, C and V on their own, all put together only when P is
// pushed or published: a burst must leave the same flags, pushes and branch decisions as the
// same instructions run one by one (each run publishes and reloads P). Each program sets the
// flags and pushes P, then for N, V, Z and C in turn pulls and pushes it again and branches
// over an INC of $21-$24 when the flag is clear, so each of those holds its flag.
TEST_F(Cpu, FlagsCarriedThroughABurstMatchSteppedOnes) {
    struct Case {
        const char *name;
        std::vector<uint8_t> setup;
        uint8_t nvzc;  // the N, V, Z and C bits of the pushed P
    };
    // RAM[$30] = $80, RAM[$31] = $C0, RAM[$32] = $00.
    const Case cases[] = {
        {"BIT: N and Z both", {0xA9, 0x00, 0x24, 0x30}, 0x82},
        {"BIT: N and V, not Z", {0xA9, 0x40, 0x24, 0x31}, 0xC0},
        {"BIT: Z alone", {0xA9, 0xFF, 0x24, 0x32}, 0x02},
        {"PLP of N and Z", {0xA9, 0x82, 0x48, 0x28}, 0x82},
        {"PLP of V and C", {0xA9, 0x41, 0x48, 0x28}, 0x41},
        {"PLP of nothing", {0xA9, 0x00, 0x48, 0x28}, 0x00},
        // RTI to $800A (the end of the setup) with P = N V Z C.
        {"RTI of N, V, Z and C",
         {0xA9, 0x80, 0x48, 0xA9, 0x0A, 0x48, 0xA9, 0xC3, 0x48, 0x40},
         0xC3},
        {"CMP below", {0xA9, 0x10, 0xC9, 0x20}, 0x80},
        {"CMP equal", {0xA9, 0x20, 0xC9, 0x20}, 0x03},
        {"ADC overflowing", {0xA9, 0x7F, 0x18, 0x69, 0x01}, 0xC0},
        {"ADC carrying to 0", {0xA9, 0xFF, 0x38, 0x69, 0x00}, 0x03},
        {"SBC borrowing", {0x38, 0xA9, 0x00, 0xE9, 0x01}, 0x80},
        {"ASL out to 0", {0xA9, 0x80, 0x0A}, 0x03},
        {"ROR of the carry in", {0x38, 0xA9, 0x01, 0x6A}, 0x81},
        {"LSR of memory", {0x46, 0x32}, 0x02},
        {"DEX to $FF", {0xA2, 0x00, 0xCA}, 0x80},
        {"LDA then CLV and SEC", {0xB8, 0xA9, 0x00, 0x38}, 0x03},
    };
    const std::vector<uint8_t> probe = {
        0x08,                                // PHP
        0x28, 0x08, 0x10, 0x02, 0xE6, 0x21,  // PLP; PHP; BPL +2; INC $21
        0x28, 0x08, 0x50, 0x02, 0xE6, 0x22,  // ... BVC
        0x28, 0x08, 0xD0, 0x02, 0xE6, 0x23,  // ... BNE
        0x28, 0x08, 0x90, 0x02, 0xE6, 0x24,  // ... BCC
    };
    struct Machine {
        uint16_t pc, clk;
        uint8_t a, x, y, f, sp;
        std::vector<uint8_t> ram;
        bool operator==(const Machine &) const = default;
    };
    auto now = [] {
        return Machine{PC, g_wPassedClocks, A, X, Y, F, SP, std::vector<uint8_t>(RAM, RAM + 0x200)};
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> code = c.setup;
        code.insert(code.end(), probe.begin(), probe.end());
        const uint16_t park = static_cast<uint16_t>(0x8000 + code.size());
        code.insert(code.end(),
                    {0x4C, static_cast<uint8_t>(park), static_cast<uint8_t>(park >> 8)});
        auto start = [&] {
            SetUp();
            Poke(0x8000, code);
            RAM[0x30] = 0x80;
            RAM[0x31] = 0xC0;
            RAM[0x32] = 0x00;
            PC = 0x8000;
            F = 0x24;
        };
        start();
        K6502_Step(300);
        const Machine burst = now();
        start();
        long cycles = 0;
        while (cycles < 300) cycles += RunOne();
        g_wPassedClocks = static_cast<uint16_t>(cycles - 300);
        EXPECT_EQ(burst, now());
        EXPECT_EQ(PC, park);
        const uint8_t pushed = RAM[0x100 + static_cast<uint8_t>(SP + 1)];
        EXPECT_EQ(pushed & 0xC3, c.nvzc);
        EXPECT_EQ(RAM[0x21], (c.nvzc >> 7) & 1);
        EXPECT_EQ(RAM[0x22], (c.nvzc >> 6) & 1);
        EXPECT_EQ(RAM[0x23], (c.nvzc >> 1) & 1);
        EXPECT_EQ(RAM[0x24], c.nvzc & 1);
    }
}

// PC runs from $FFFF on to $0000: the operand of LDY # at $FFFF (the IRQ vector's high byte,
// $A0) is work RAM's first byte, and a branch from work RAM back to $FFF0 crosses a page.
TEST_F(Cpu, CodeRunsOnFromFFFFIntoWorkRamAndBack) {
    RAM[0x0000] = 0x42;
    RAM[0x0001] = 0xD0;  // BNE $FFF0 (from $0003: -$13)
    RAM[0x0002] = 0xED;
    PC = 0xFFFF;
    EXPECT_EQ(RunOne(), 2);
    EXPECT_EQ(Y, 0x42);
    EXPECT_EQ(PC, 0x0001);
    PC = 0xFFFF;
    g_wPassedClocks = 0;
    K6502_Step(6);  // LDY 2 + the taken branch into another page 4
    EXPECT_EQ(PC, 0xFFF0);
    EXPECT_EQ(Y, 0x42);
    EXPECT_EQ(g_wPassedClocks, 0);
}

// The count is 16 bits: a burst whose count runs past 65535 before reaching the budget goes
// on from the wrapped count until that reaches it. LDA $00; JMP $8000 is 3 cycles a step (an
// idle loop, whose passes are skipped); the count is followed here step by step.
TEST_F(Cpu, ACountWrappingPast65535GoesOnFromTheWrappedCount) {
    Poke(0x8000, {0xA5, 0x00, 0x4C, 0x00, 0x80});
    struct Case {
        uint16_t start, budget;
    };
    const Case cases[] = {{65534, 65535}, {65533, 65535}, {65530, 65534}, {100, 65535},
                          {65535, 65535}, {65535, 100},   {0, 65533}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " of " << c.budget);
        uint16_t clk = c.start;
        long steps = 0;
        while (clk < c.budget) {
            clk = static_cast<uint16_t>(clk + 3);
            ++steps;
        }
        PC = 0x8000;
        g_wPassedClocks = c.start;
        K6502_Step(c.budget);
        EXPECT_EQ(PC, steps % 2 ? 0x8002 : 0x8000);
        EXPECT_EQ(g_wPassedClocks, static_cast<uint16_t>(clk - c.budget));
    }
}

// The code a burst starts on is the memory behind PC as it is then, whatever changed since
// the last burst ran there: a bank re-pointed, bytes rewritten in place, battery RAM switched
// on, a cheat code arriving or leaving. Each program is LDA #n; STA $10; JMP to itself.
uint8_t *g_code_page;
uint8_t g_board_ram[0x2000];  // what $6000-$7FFF gives without battery RAM
static void RepointRom() { ROMBANK0 = g_alt; }
static void RewriteRom() { g_code_page[0x0001] = 0x22; }
static void RepointSramBank() { SRAMBANK = g_alt; }
static void BatteryOn() { ROM_SRAM = 1; }
static void RewriteRam() { RAM[0x0301] = 0x22; }
static void CheatArrives() {
    Cheat cheat;
    cheat.address = 0x8001;
    cheat.value = 0x22;
    Cheats_Set({cheat});
}
static void CheatLeaves() { Cheats_Set({}); }

TEST_F(Cpu, CodeChangedBetweenBurstsIsFetchedAnew) {
    struct Case {
        const char *name;
        uint16_t start;
        void (*before)();  // before the first burst, or null
        void (*change)();  // between the bursts
        int first, second;
    };
    const Case cases[] = {
        {"program bank re-pointed", 0x8000, nullptr, RepointRom, 0x11, 0x22},
        {"program bytes rewritten", 0x8000, nullptr, RewriteRom, 0x11, 0x22},
        {"cartridge RAM bank re-pointed", 0x6000, nullptr, RepointSramBank, 0x11, 0x22},
        {"battery RAM switched on", 0x6000, nullptr, BatteryOn, 0x11, 0x22},
        {"work RAM rewritten", 0x0300, nullptr, RewriteRam, 0x11, 0x22},
        {"a cheat code arriving", 0x8000, nullptr, CheatArrives, 0x11, 0x22},
        {"a cheat code leaving", 0x8000, CheatArrives, CheatLeaves, 0x22, 0x11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::vector<uint8_t> program = {0xA9,
                                              0x11,
                                              0x85,
                                              0x10,
                                              0x4C,
                                              static_cast<uint8_t>(c.start),
                                              static_cast<uint8_t>(c.start >> 8)};
        std::vector<uint8_t> other = program;
        other[1] = 0x22;
        std::memcpy(g_alt, other.data(), other.size());
        // At $6000 the program is in the board's bank and battery RAM holds the other one.
        SRAMBANK = g_board_ram;
        std::memcpy(SRAM, other.data(), other.size());
        g_code_page = c.start >= 0x8000 ? g_prg : c.start >= 0x6000 ? g_board_ram : RAM + 0x300;
        std::memcpy(g_code_page, program.data(), program.size());
        if (c.before) c.before();
        PC = c.start;
        K6502_Step(20);
        EXPECT_EQ(RAM[0x10], c.first);
        c.change();
        K6502_Step(20);
        EXPECT_EQ(RAM[0x10], c.second);
        Cheats_Set({});
        ROM_SRAM = 0;
    }
}
