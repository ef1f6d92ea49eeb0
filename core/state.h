// Console state: work RAM, cartridge RAM and ROM, bank pointers, picture memory, controllers.
#pragma once
#include <cstdint>

namespace ombrix {

// The 16-byte iNES header exactly as read from the image.
struct NesHeader_t {
    uint8_t byID[4];
    uint8_t RomSize16K;
    uint8_t VRomSize8K;
    uint8_t Flags6;
    uint8_t Flags7;
    uint8_t byReserved[8];
};

// Processor side.
extern uint8_t RAM[0x2000];
extern uint8_t SRAM[0x2000];
extern uint8_t *SRAMBANK;
extern uint8_t *ROM;
extern uint8_t *VROM;
extern uint8_t *ROMBANK0;
extern uint8_t *ROMBANK1;
extern uint8_t *ROMBANK2;
extern uint8_t *ROMBANK3;

// Picture-unit side.
extern uint8_t PPURAM[0x4000];
extern uint8_t *PPUBANK[16];
extern uint8_t SPRRAM[256];
extern uint8_t ChrBuf[0x8000];
extern uint8_t ChrBufUpdate;
extern uint8_t byVramWriteEnable;
extern uint16_t PalTable[32];

constexpr int NES_DISP_WIDTH = 256;
constexpr int NES_DISP_HEIGHT = 240;
extern uint16_t WorkFrame[NES_DISP_WIDTH * NES_DISP_HEIGHT];

// Cartridge description decoded from the header.
extern NesHeader_t NesHeader;
extern uint16_t MapperNo;  // an NES 2.0 header reaches past 255, which no board here has
// Program ROM in 16 KB units and pattern ROM in 8 KB units, as the header gives them (NES 2.0
// headers reach past the 255 units the iNES bytes hold).
extern uint32_t ROM_Size16K;
extern uint32_t VROM_Size8K;
extern uint8_t ROM_Mirroring;
extern uint8_t ROM_SRAM;
extern uint8_t ROM_Trainer;
extern uint8_t ROM_FourScr;

// Controllers.
extern uint32_t PAD1_Latch;
extern uint32_t PAD2_Latch;
extern uint32_t PAD_System;
extern uint32_t PAD1_Bit;
extern uint32_t PAD2_Bit;

// Frame skipping.
extern uint16_t FrameSkip;
extern uint16_t FrameCnt;

}  // namespace ombrix
