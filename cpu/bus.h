// The processor's address space: RAM, picture-unit and sound registers, controllers, cartridge.
#pragma once
#include <cstdint>

namespace ombrix {

// Last value written to each of $4000-$4017 (index address & 0x1F); 0x16 is the previous strobe.
extern uint8_t APU_Reg[0x18];
// Bit 6: the sound frame interrupt happened and has not been read through $4015.
extern uint8_t FrameIRQ_Flag;

uint8_t K6502_Read(uint16_t wAddr);
void K6502_Write(uint16_t wAddr, uint8_t byData);

}  // namespace ombrix
