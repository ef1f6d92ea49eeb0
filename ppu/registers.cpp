// PLACEHOLDER: replaced by the register file.
#include "ppu/ppu.h"
#include "core/state.h"

namespace ombrix {

uint8_t PPU_R0, PPU_R1, PPU_R2, PPU_R3, PPU_R7, PPU_Latch_Flag;
uint16_t PPU_Addr, PPU_Temp, PPU_Increment;
uint8_t PPU_NameTableBank;
uint8_t PPU_Scr_H_Next, PPU_Scr_H_Byte_Next, PPU_Scr_H_Bit_Next;
uint8_t PPU_Scr_V_Next, PPU_Scr_V_Byte_Next, PPU_Scr_V_Bit_Next;
uint8_t PPU_Scr_H, PPU_Scr_H_Byte, PPU_Scr_H_Bit;
uint8_t PPU_Scr_V, PPU_Scr_V_Byte, PPU_Scr_V_Bit;
uint8_t *PPU_BG_Base, *PPU_SP_Base;
uint16_t PPU_SP_Height;
uint16_t PPU_Scanline;
int32_t SpriteJustHit;
uint8_t PPU_UpDown_Clip;
const uint8_t PPU_MirrorTable[6][4] = {
    {8, 8, 9, 9}, {8, 9, 8, 9}, {9, 9, 9, 9}, {8, 8, 8, 8}, {8, 9, 10, 11}, {8, 8, 8, 9}};

uint8_t PPU_ReadRegister(uint16_t) { return 0; }
void PPU_WriteRegister(uint16_t, uint8_t) {}
void Ombrix_Mirroring(int nType) {
    for (int i = 0; i < 4; ++i) PPUBANK[8 + i] = PPURAM + PPU_MirrorTable[nType][i] * 0x400;
}
void Ombrix_SetupPPU() {}

}  // namespace ombrix
