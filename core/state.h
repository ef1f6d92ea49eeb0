// Console state: work RAM, cartridge RAM and ROM, bank pointers, picture memory, controllers.
#pragma once
#include <cstdint>
#include "core/statefields.h"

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

// What a running game changes in the console's memories and what points into them; saved
// whole in a state. The memories come first and the pointers after them, so no field needs
// padding before it.
struct Console_State {
    uint8_t RAM[0x2000];        // work RAM; the processor sees the first 2 KB, mirrored
    uint8_t SRAM[0x2000];       // cartridge RAM at $6000-$7FFF (battery-backed on some images)
    uint8_t PPURAM[0x4000];     // picture memory: pattern RAM, name tables, the $3000 region
    uint8_t SPRRAM[256];        // sprite attributes, 64 sprites of 4 bytes
    uint16_t PalTable[32];      // host pixel value of each palette entry (bit 15: the backdrop)
    uint8_t *SRAMBANK = SRAM;   // what $6000-$7FFF reads give without battery RAM (8 KB)
    uint8_t *ROMBANK0;          // the 8 KB program page at $8000
    uint8_t *ROMBANK1;          // ... at $A000
    uint8_t *ROMBANK2;          // ... at $C000
    uint8_t *ROMBANK3;          // ... at $E000
    uint8_t *PPUBANK[16];       // the 1 KB pages of picture addresses $0000-$3FFF
    uint32_t PAD1_Latch;        // controller 1's buttons as read at the last vertical blank
    uint32_t PAD2_Latch;        // controller 2's
    uint32_t PAD_System;        // the host's requests at that read; bit 0 stops the loop
    uint32_t PAD1_Bit;          // the latch bit the next $4016 read returns (0-23)
    uint32_t PAD2_Bit;          // the same for $4017
    uint16_t FrameSkip;         // frames left undrawn after each drawn one
    uint16_t FrameCnt;          // position in that cycle; a frame is drawn while it is 0
    uint8_t ChrBufUpdate;       // bit p: pattern page p was written, decode it again
    uint8_t byVramWriteEnable;  // non-zero: picture writes reach the pattern pages
    uint8_t Pad[6];             // up to the pointers' alignment; always 0
};
extern Console_State Console;

// The console's state struct and its field table, for the state list.
extern const StateStruct Console_Struct;

inline uint8_t (&RAM)[0x2000] = Console.RAM;
inline uint8_t (&SRAM)[0x2000] = Console.SRAM;
inline uint8_t *&SRAMBANK = Console.SRAMBANK;
inline uint8_t *&ROMBANK0 = Console.ROMBANK0;
inline uint8_t *&ROMBANK1 = Console.ROMBANK1;
inline uint8_t *&ROMBANK2 = Console.ROMBANK2;
inline uint8_t *&ROMBANK3 = Console.ROMBANK3;
inline uint8_t (&PPURAM)[0x4000] = Console.PPURAM;
inline uint8_t *(&PPUBANK)[16] = Console.PPUBANK;
inline uint8_t (&SPRRAM)[256] = Console.SPRRAM;
inline uint8_t &ChrBufUpdate = Console.ChrBufUpdate;
inline uint8_t &byVramWriteEnable = Console.byVramWriteEnable;
inline uint16_t (&PalTable)[32] = Console.PalTable;
inline uint32_t &PAD1_Latch = Console.PAD1_Latch;
inline uint32_t &PAD2_Latch = Console.PAD2_Latch;
inline uint32_t &PAD_System = Console.PAD_System;
inline uint32_t &PAD1_Bit = Console.PAD1_Bit;
inline uint32_t &PAD2_Bit = Console.PAD2_Bit;
inline uint16_t &FrameSkip = Console.FrameSkip;
inline uint16_t &FrameCnt = Console.FrameCnt;

// The loaded image and what its header says: not state, a state belongs to one image.
struct Cartridge_Image {
    uint8_t *ROM;           // program ROM, 16 KB x ROM_Size16K; null with nothing loaded
    uint8_t *VROM;          // pattern ROM, 8 KB x VROM_Size8K; null when the image has none
    NesHeader_t NesHeader;  // the header as read
    uint32_t ROM_Size16K;   // program ROM in 16 KB units (NES 2.0 headers reach past 255)
    uint32_t VROM_Size8K;   // pattern ROM in 8 KB units
    uint16_t MapperNo;      // the board number it gives (NES 2.0 reaches past 255: refused)
    uint8_t ROM_Mirroring;  // flag 6 bit 0: vertical name-table mirroring
    uint8_t ROM_SRAM;       // flag 6 bit 1: battery-backed cartridge RAM
    uint8_t ROM_Trainer;    // flag 6 bit 2: a 512-byte trainer before the program
    uint8_t ROM_FourScr;    // flag 6 bit 3: four name tables on the cartridge
};
extern Cartridge_Image Cart;

inline uint8_t *&ROM = Cart.ROM;
inline uint8_t *&VROM = Cart.VROM;
inline NesHeader_t &NesHeader = Cart.NesHeader;
inline uint16_t &MapperNo = Cart.MapperNo;
inline uint32_t &ROM_Size16K = Cart.ROM_Size16K;
inline uint32_t &VROM_Size8K = Cart.VROM_Size8K;
inline uint8_t &ROM_Mirroring = Cart.ROM_Mirroring;
inline uint8_t &ROM_SRAM = Cart.ROM_SRAM;
inline uint8_t &ROM_Trainer = Cart.ROM_Trainer;
inline uint8_t &ROM_FourScr = Cart.ROM_FourScr;

// Rebuilt from the state after a load: the decoded pattern cache.
extern uint8_t ChrBuf[0x8000];

// Output: the frame being drawn (a state is taken between frames' drawing).
constexpr int NES_DISP_WIDTH = 256;
constexpr int NES_DISP_HEIGHT = 240;
extern uint16_t WorkFrame[NES_DISP_WIDTH * NES_DISP_HEIGHT];

}  // namespace ombrix
