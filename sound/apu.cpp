// PLACEHOLDER: replaced by the sound unit.
#include "sound/apu.h"

namespace ombrix {

static void ApuIgnore(uint16_t, uint8_t) {}
ApuWriteFunc pAPUSoundRegs[20] = {ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore,
                                  ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore,
                                  ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore,
                                  ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore, ApuIgnore};
void ApuWriteControl(uint16_t, uint8_t) {}
int32_t APU_Mute;
uint8_t ApuC1Atl, ApuC2Atl, ApuC3Atl, ApuC4Atl, ApuC3a;
int32_t ApuC3Llc;

void Ombrix_pAPUInit() {}
void Ombrix_pAPUVsync() {}
void Ombrix_pAPUDone() {}

}  // namespace ombrix
