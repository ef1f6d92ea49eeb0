// The picture unit: registers, scroll state, picture memory banks, mirroring and the renderer.
#pragma once
#include <cstdint>

namespace ombrix {

// Register bits, named like the processor flags.
constexpr uint8_t PPU_R0_NMI_ENABLE = 0x80;  // raise the NMI at vertical blank
constexpr uint8_t PPU_R0_SLAVE = 0x40;       // picture-unit select
constexpr uint8_t PPU_R0_SP_16 = 0x20;       // 8 x 16 sprites
constexpr uint8_t PPU_R0_BG_1000 = 0x10;     // background patterns at $1000
constexpr uint8_t PPU_R0_SP_1000 = 0x08;     // 8 x 8 sprite patterns at $1000
constexpr uint8_t PPU_R0_INC_32 = 0x04;      // $2007 steps by 32
constexpr uint8_t PPU_R0_NAME_TABLE = 0x03;  // base name table
constexpr uint8_t PPU_R1_SHOW_SP = 0x10;
constexpr uint8_t PPU_R1_SHOW_BG = 0x08;
constexpr uint8_t PPU_R1_SP_LEFT = 0x04;  // sprites in the left 8 columns
constexpr uint8_t PPU_R1_BG_LEFT = 0x02;  // background in the left 8 columns
constexpr uint8_t PPU_R1_RENDERING = PPU_R1_SHOW_BG | PPU_R1_SHOW_SP;
constexpr uint8_t PPU_R2_VBLANK = 0x80;
constexpr uint8_t PPU_R2_SP_HIT = 0x40;
constexpr uint8_t PPU_R2_MAX_SP = 0x20;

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

// For each pattern page, the bank pointer its decoded copy was made from.
extern uint8_t *pbyPrevBank[8];
// For each pattern page, its decoded tiles (64 tiles x 8 rows x 8 colour numbers): inside the
// decoded copy of pattern ROM for a page of read-only pattern ROM, else the page's own part
// of ChrBuf. Rebuilt by Ombrix_SetupChr, never saved.
extern const uint8_t *ChrPage[8];

// Register window $2000-$3FFF, register number = address & 7. A read reaches no board hook
// and uses no processor state: the interpreter calls it without storing its registers first.
uint8_t PPU_ReadRegister(uint16_t wAddr);
void PPU_WriteRegister(uint16_t wAddr, uint8_t byData);

// Name-table modes, the rows of PPU_MirrorTable.
constexpr int MIRROR_HORIZONTAL = 0;   // pages 8, 8, 9, 9
constexpr int MIRROR_VERTICAL = 1;     // pages 8, 9, 8, 9
constexpr int MIRROR_SCREEN_B = 2;     // one screen, the second page (9)
constexpr int MIRROR_SCREEN_A = 3;     // one screen, the first page (8)
constexpr int MIRROR_FOUR_SCREEN = 4;  // pages 8, 9, 10, 11
constexpr int MIRROR_THREE_ONE = 5;    // pages 8, 8, 8, 9

void Ombrix_Mirroring(int nType);
void Ombrix_SetupPPU();

// Needs VROM as loaded (or null); decodes all of the pattern ROM for Ombrix_SetupChr.
void Ombrix_DecodePatternRom();
// Points ChrPage at the decoded form of PPUBANK[0..7], decoding the pages that changed.
void Ombrix_SetupChr();
void Ombrix_DrawLine();
// For a line of a frame that is not drawn: leaves the game's state as Ombrix_DrawLine would.
void Ombrix_SkipLine();
void Ombrix_GetSprHitY();

}  // namespace ombrix
