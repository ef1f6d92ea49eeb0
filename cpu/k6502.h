// The 6502 interpreter: registers, interrupt lines and the burst runner.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint16_t PC;
extern uint8_t SP;
extern uint8_t F;
extern uint8_t A;
extern uint8_t X;
extern uint8_t Y;

// A request is pending while a line's state differs from its wiring (idle level).
extern uint8_t NMI_State;
extern uint8_t NMI_Wiring;
extern uint8_t IRQ_State;
extern uint8_t IRQ_Wiring;
// The frame counter's request, kept apart from the boards' IRQ_State so that disabling the
// frame interrupt or reading $4015 can withdraw it without dropping a board's request. The
// processor takes an IRQ when either stands; taking it ends both.
extern uint8_t FrameIRQ_Request;

// Cycles run in the current burst; between bursts, the overshoot of the last one.
extern uint16_t g_wPassedClocks;

// Flag bits of F.
constexpr uint8_t FLAG_N = 0x80;
constexpr uint8_t FLAG_V = 0x40;
constexpr uint8_t FLAG_R = 0x20;
constexpr uint8_t FLAG_B = 0x10;
constexpr uint8_t FLAG_D = 0x08;
constexpr uint8_t FLAG_I = 0x04;
constexpr uint8_t FLAG_Z = 0x02;
constexpr uint8_t FLAG_C = 0x01;

// Flag tables built by K6502_Init. The shift tables hold {result, flags} per operand; ROL and
// ROR are indexed by carry-in * 256 + operand.
extern uint8_t g_byTestTable[256];
extern uint8_t g_ASLTable[256][2];
extern uint8_t g_LSRTable[256][2];
extern uint8_t g_ROLTable[512][2];
extern uint8_t g_RORTable[512][2];

void K6502_Init();
void K6502_Set_Int_Wiring(uint8_t nmi_wiring, uint8_t irq_wiring);
void K6502_Reset();
void K6502_Step(uint16_t wClocks);

}  // namespace ombrix
