// PLACEHOLDER: replaced by the address space.
#include "cpu/bus.h"

namespace ombrix {

uint8_t APU_Reg[0x18];
uint8_t FrameIRQ_Flag;

uint8_t K6502_Read(uint16_t) { return 0; }
void K6502_Write(uint16_t, uint8_t) {}

}  // namespace ombrix
