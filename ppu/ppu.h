// The picture unit: registers, scroll state, picture memory banks, mirroring and the renderer.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t PPU_R0;
extern uint8_t PPU_R1;
extern uint8_t PPU_R2;
extern uint8_t PPU_R3;
extern uint8_t PPU_R7;
extern uint8_t PPU_Latch_Flag;
extern uint16_t PPU_Addr;
extern uint16_t PPU_Temp;
extern uint16_t PPU_Increment;
extern uint8_t PPU_NameTableBank;

// Scroll written through $2005; copied into the in-force values after each line.
extern uint8_t PPU_Scr_H_Next, PPU_Scr_H_Byte_Next, PPU_Scr_H_Bit_Next;
extern uint8_t PPU_Scr_V_Next, PPU_Scr_V_Byte_Next, PPU_Scr_V_Bit_Next;
extern uint8_t PPU_Scr_H, PPU_Scr_H_Byte, PPU_Scr_H_Bit;
extern uint8_t PPU_Scr_V, PPU_Scr_V_Byte, PPU_Scr_V_Bit;

extern uint8_t *PPU_BG_Base;
extern uint8_t *PPU_SP_Base;
extern uint16_t PPU_SP_Height;

extern uint16_t PPU_Scanline;
extern int32_t SpriteJustHit;
extern uint8_t PPU_UpDown_Clip;

extern const uint8_t PPU_MirrorTable[6][4];

// For each pattern page, the bank pointer its decoded copy in ChrBuf was made from.
extern uint8_t *pbyPrevBank[8];

// Register window $2000-$3FFF, register number = address & 7.
uint8_t PPU_ReadRegister(uint16_t wAddr);
void PPU_WriteRegister(uint16_t wAddr, uint8_t byData);

void Ombrix_Mirroring(int nType);
void Ombrix_SetupPPU();

void Ombrix_SetupChr();
void Ombrix_DrawLine();
void Ombrix_GetSprHitY();

}  // namespace ombrix
