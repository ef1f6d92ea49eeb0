// Storage of the console state shared by every subsystem.
#include "core/state.h"

namespace ombrix {

uint8_t RAM[0x2000];
uint8_t SRAM[0x2000];
uint8_t *SRAMBANK = SRAM;
uint8_t *ROM;
uint8_t *VROM;
uint8_t *ROMBANK0;
uint8_t *ROMBANK1;
uint8_t *ROMBANK2;
uint8_t *ROMBANK3;

uint8_t PPURAM[0x4000];
uint8_t *PPUBANK[16];
uint8_t SPRRAM[256];
uint8_t ChrBuf[0x8000];
uint8_t ChrBufUpdate;
uint8_t byVramWriteEnable;
uint16_t PalTable[32];
uint16_t WorkFrame[NES_DISP_WIDTH * NES_DISP_HEIGHT];

NesHeader_t NesHeader;
uint16_t MapperNo;
uint32_t ROM_Size16K;
uint32_t VROM_Size8K;
uint8_t ROM_Mirroring;
uint8_t ROM_SRAM;
uint8_t ROM_Trainer;
uint8_t ROM_FourScr;

uint32_t PAD1_Latch;
uint32_t PAD2_Latch;
uint32_t PAD_System;
uint32_t PAD1_Bit;
uint32_t PAD2_Bit;

uint16_t FrameSkip;
uint16_t FrameCnt;

}  // namespace ombrix
