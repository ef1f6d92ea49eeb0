// The 6502 interpreter: registers, interrupt lines and the burst runner.
#pragma once
#include <cstdint>
#include "core/statefields.h"

namespace ombrix {

// The processor's registers and interrupt lines: saved whole in a state. The registers the
// interpreter writes back together lie apart, with the lines between them: as neighbours the
// compiler combines their stores into one, which costs the instruction loop its fast dispatch.
struct K6502_State {
    uint16_t PC;            // program counter
    uint8_t SP;             // stack pointer (page 1)
    uint8_t NMI_State;      // non-maskable line now; a request stands while it differs from
    uint8_t F;              // flags, FLAG_ bits
    uint8_t NMI_Wiring;     // ... its idle level
    uint8_t A;              // accumulator
    uint8_t IRQ_State;      // maskable line now (the boards' requests), against
    uint8_t X;              // index X
    uint8_t IRQ_Wiring;     // ... its idle level
    uint8_t Y;              // index Y
    uint8_t Pad;            // up to the struct's alignment; always 0
    uint16_t PassedClocks;  // cycles run in the current burst; between bursts, the overshoot
};
extern K6502_State Cpu;

// The processor's state struct and its field table, for the state list.
extern const StateStruct K6502_Struct;

inline uint16_t &PC = Cpu.PC;
inline uint8_t &SP = Cpu.SP;
inline uint8_t &F = Cpu.F;
inline uint8_t &A = Cpu.A;
inline uint8_t &X = Cpu.X;
inline uint8_t &Y = Cpu.Y;
inline uint8_t &NMI_State = Cpu.NMI_State;
inline uint8_t &NMI_Wiring = Cpu.NMI_Wiring;
inline uint8_t &IRQ_State = Cpu.IRQ_State;
inline uint8_t &IRQ_Wiring = Cpu.IRQ_Wiring;
inline uint16_t &g_wPassedClocks = Cpu.PassedClocks;

// Flag bits of F.
constexpr uint8_t FLAG_N = 0x80;
constexpr uint8_t FLAG_V = 0x40;
constexpr uint8_t FLAG_R = 0x20;
constexpr uint8_t FLAG_B = 0x10;
constexpr uint8_t FLAG_D = 0x08;
constexpr uint8_t FLAG_I = 0x04;
constexpr uint8_t FLAG_Z = 0x02;
constexpr uint8_t FLAG_C = 0x01;

// Flag tables built by K6502_Init (not state: the same in every run). The shift tables hold
// {result, flags} per operand; ROL and ROR are indexed by carry-in * 256 + operand.
struct K6502_Tables {
    uint8_t TestTable[256];  // N and Z of each value
    uint8_t ASL[256][2];     // result and flags of a shift left
    uint8_t LSR[256][2];     // ... of a shift right
    uint8_t ROL[512][2];     // ... of a rotation left, by carry-in * 256 + operand
    uint8_t ROR[512][2];     // ... of a rotation right
};
extern K6502_Tables K6502Tables;
inline uint8_t (&g_byTestTable)[256] = K6502Tables.TestTable;
inline uint8_t (&g_ASLTable)[256][2] = K6502Tables.ASL;
inline uint8_t (&g_LSRTable)[256][2] = K6502Tables.LSR;
inline uint8_t (&g_ROLTable)[512][2] = K6502Tables.ROL;
inline uint8_t (&g_RORTable)[512][2] = K6502Tables.ROR;

void K6502_Init();
void K6502_Set_Int_Wiring(uint8_t nmi_wiring, uint8_t irq_wiring);
void K6502_Reset();
void K6502_Step(uint16_t wClocks);

}  // namespace ombrix
