// Interpreter speed: a long-running 6502 loop through K6502_Step, in emulated instructions/s.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "core/state.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"

using namespace ombrix;

namespace {

constexpr int kBurst = 113;              // one scanline
constexpr int kBurstsPerRun = 263 * 60;  // one emulated second
constexpr double kCpuHz = 1789772.5;

uint8_t g_prg[0x8000];

// A minimal assembler for the program below: bytes at $8000 on, labels and relative branches.
struct Code {
    std::vector<uint8_t> bytes;
    uint16_t Here() const { return static_cast<uint16_t>(0x8000 + bytes.size()); }
    void Emit(std::initializer_list<uint8_t> b) { bytes.insert(bytes.end(), b); }
    void Abs(uint8_t op, uint16_t a) {
        Emit({op, static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8)});
    }
    void Branch(uint8_t op, uint16_t target) {
        Emit({op, static_cast<uint8_t>(target - (Here() + 2))});
    }
    size_t BranchForward(uint8_t op) {
        Emit({op, 0});
        return bytes.size() - 1;
    }
    void Land(size_t at) { bytes[at] = static_cast<uint8_t>(Here() - (0x8000 + at + 1)); }
};

// Typical game work: a page copy with a running checksum, a subroutine adding two tables,
// shifts through zero page, arithmetic, a conditional branch and the stack.
void BuildProgram() {
    Code c;
    c.Emit({0xA2, 0xFF, 0x9A});        // LDX #$FF; TXS
    c.Emit({0xA9, 0x00, 0x85, 0x10});  // LDA #0;   STA $10
    c.Emit({0xA9, 0x03, 0x85, 0x11});  // LDA #3;   STA $11 ($10) = $0300
    uint16_t outer = c.Here();
    c.Emit({0xA0, 0x00});  // LDY #0
    uint16_t copy = c.Here();
    c.Abs(0xB9, 0x8000);               // LDA $8000,Y
    c.Emit({0x91, 0x10});              // STA ($10),Y
    c.Emit({0x45, 0x20, 0x85, 0x20});  // EOR $20; STA $20
    c.Emit({0xC8});                    // INY
    c.Branch(0xD0, copy);              // BNE copy
    size_t call = c.bytes.size();
    c.Abs(0x20, 0);                    // JSR sum (patched)
    c.Emit({0xE6, 0x21, 0xA2, 0x08});  // INC $21; LDX #8
    uint16_t shift = c.Here();
    c.Emit({0x06, 0x22, 0x26, 0x23, 0xCA});  // ASL $22; ROL $23; DEX
    c.Branch(0xD0, shift);                   // BNE shift
    c.Emit({0xA5, 0x21, 0x18, 0x69, 0x07});  // LDA $21; CLC; ADC #7
    c.Emit({0x85, 0x22, 0xC9, 0x80});        // STA $22; CMP #$80
    size_t skip = c.BranchForward(0x90);     // BCC skip
    c.Emit({0xE9, 0x40});                    // SBC #$40
    c.Land(skip);
    c.Emit({0x48, 0x68, 0x24, 0x20});  // PHA; PLA; BIT $20
    c.Abs(0x4C, outer);                // JMP outer
    uint16_t sum = c.Here();
    c.bytes[call + 1] = static_cast<uint8_t>(sum);
    c.bytes[call + 2] = static_cast<uint8_t>(sum >> 8);
    c.Emit({0xA2, 0x0F});  // LDX #$0F
    uint16_t sum_loop = c.Here();
    c.Abs(0xBD, 0x0300);       // LDA $0300,X
    c.Abs(0x7D, 0x0400);       // ADC $0400,X
    c.Abs(0x9D, 0x0400);       // STA $0400,X
    c.Emit({0xCA});            // DEX
    c.Branch(0x10, sum_loop);  // BPL sum_loop
    c.Emit({0x60});            // RTS

    std::memset(g_prg, 0xEA, sizeof g_prg);
    std::memcpy(g_prg, c.bytes.data(), c.bytes.size());
    for (int v = 0x7FFA; v < 0x8000; v += 2) {
        g_prg[v] = 0x00;
        g_prg[v + 1] = 0x80;
    }
}

void StartProgram() {
    BuildProgram();
    ROMBANK0 = g_prg;
    ROMBANK1 = g_prg + 0x2000;
    ROMBANK2 = g_prg + 0x4000;
    ROMBANK3 = g_prg + 0x6000;
    SRAMBANK = SRAM;
    std::memset(RAM, 0, sizeof RAM);
    Mapper_InstallDefaults();
    K6502_Init();
    K6502_Reset();
}

// Instructions in one run, counted by single-stepping the same program from the same start.
int64_t InstructionsPerRun() {
    StartProgram();
    int64_t instructions = 0;
    int64_t cycles = 0;
    while (cycles < int64_t{kBurst} * kBurstsPerRun) {
        g_wPassedClocks = 0;
        K6502_Step(1);
        cycles += g_wPassedClocks + 1;
        ++instructions;
    }
    return instructions;
}

void BM_K6502_Step(benchmark::State &state) {
    const int64_t instructions = InstructionsPerRun();
    for (auto _ : state) {
        StartProgram();
        for (int i = 0; i < kBurstsPerRun; ++i) K6502_Step(kBurst);
        benchmark::DoNotOptimize(RAM[0x20]);
    }
    state.SetItemsProcessed(state.iterations() * instructions);
    state.counters["emulated_speed"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBurst * kBurstsPerRun / kCpuHz,
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_K6502_Step)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
