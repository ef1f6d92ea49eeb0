// The sound unit: register capture into a timed event queue and per-frame synthesis.
#pragma once
#include <cstdint>

namespace ombrix {

using ApuWriteFunc = void (*)(uint16_t wAddr, uint8_t byData);

// Channel register routines for $4000-$4013, index address & 0x1F.
extern ApuWriteFunc pAPUSoundRegs[20];
void ApuWriteControl(uint16_t wAddr, uint8_t byData);

// Non-zero switches the sound off.
extern int32_t APU_Mute;

// Channel counters read by the $4015 status.
extern uint8_t ApuC1Atl, ApuC2Atl, ApuC3Atl, ApuC4Atl;
extern uint8_t ApuC3a;
extern int32_t ApuC3Llc;

void Ombrix_pAPUInit();
void Ombrix_pAPUVsync();
void Ombrix_pAPUDone();

}  // namespace ombrix
