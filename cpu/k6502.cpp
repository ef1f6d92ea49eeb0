// PLACEHOLDER: replaced by the interpreter.
#include "cpu/k6502.h"

namespace ombrix {

uint16_t PC;
uint8_t SP, F, A, X, Y;
uint8_t NMI_State, NMI_Wiring, IRQ_State, IRQ_Wiring;
uint16_t g_wPassedClocks;

void K6502_Init() { NMI_State = NMI_Wiring = IRQ_State = IRQ_Wiring = 1; }
void K6502_Set_Int_Wiring(uint8_t nmi, uint8_t irq) { NMI_Wiring = nmi; IRQ_Wiring = irq; }
void K6502_Reset() {}
void K6502_Step(uint16_t) {}

}  // namespace ombrix
