// The picture unit as the processor sees it: registers $2000-$2007, picture memory, palette.
#include "ppu/ppu.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/state.h"
#include <cstring>

namespace ombrix {

PPU_State Ppu;

namespace {

using S = PPU_State;
// Values that index the picture unit's tables: the ranges the registers can produce (the
// scroll rows kept as wide as the columns).
constexpr StateField kFields[] = {
    STATE_POINTER(S, BG_Base, "PPU_BG_Base", 0x4000),
    STATE_POINTER(S, SP_Base, "PPU_SP_Base", 0x4000),
    STATE_VALUE(S, SpriteJustHit, "SpriteJustHit", 0, 255),
    STATE_VALUE(S, Addr, "PPU_Addr", 0, UINT16_MAX),
    STATE_VALUE(S, Temp, "PPU_Temp", 0, 0x7FFF),
    STATE_VALUE(S, Increment, "PPU_Increment", 1, 32),
    STATE_VALUE(S, SP_Height, "PPU_SP_Height", 8, 16),
    STATE_VALUE(S, Scanline, "PPU_Scanline", 0, SCAN_LINES - 1),
    STATE_VALUE(S, R0, "PPU_R0", 0, 255),
    STATE_VALUE(S, R1, "PPU_R1", 0, 255),
    STATE_VALUE(S, R2, "PPU_R2", 0, 255),
    STATE_VALUE(S, R3, "PPU_R3", 0, 255),
    STATE_VALUE(S, R7, "PPU_R7", 0, 255),
    STATE_VALUE(S, Latch_Flag, "PPU_Latch_Flag", 0, 1),
    STATE_VALUE(S, NameTableBank, "PPU_NameTableBank", 8, 11),
    STATE_VALUE(S, Scr_H_Next, "PPU_Scr_H_Next", 0, 255),
    STATE_VALUE(S, Scr_H_Byte_Next, "PPU_Scr_H_Byte_Next", 0, 31),
    STATE_VALUE(S, Scr_H_Bit_Next, "PPU_Scr_H_Bit_Next", 0, 7),
    STATE_VALUE(S, Scr_V_Next, "PPU_Scr_V_Next", 0, 239),
    STATE_VALUE(S, Scr_V_Byte_Next, "PPU_Scr_V_Byte_Next", 0, 31),
    STATE_VALUE(S, Scr_V_Bit_Next, "PPU_Scr_V_Bit_Next", 0, 7),
    STATE_VALUE(S, Scr_H, "PPU_Scr_H", 0, 255),
    STATE_VALUE(S, Scr_H_Byte, "PPU_Scr_H_Byte", 0, 31),
    STATE_VALUE(S, Scr_H_Bit, "PPU_Scr_H_Bit", 0, 7),
    STATE_VALUE(S, Scr_V, "PPU_Scr_V", 0, 239),
    STATE_VALUE(S, Scr_V_Byte, "PPU_Scr_V_Byte", 0, 31),
    STATE_VALUE(S, Scr_V_Bit, "PPU_Scr_V_Bit", 0, 7),
    STATE_VALUE(S, Pad, "PPU_Pad", 0, 0),
};
STATE_TABLE_COVERS(S, kFields);

// The two steps and the two heights the registers choose between.
const char *PpuCheck(const void *candidate) {
    const S &s = *static_cast<const S *>(candidate);
    if (s.Increment != 1 && s.Increment != 32) return "PPU_Increment";
    if (s.SP_Height != 8 && s.SP_Height != 16) return "PPU_SP_Height";
    return nullptr;
}

}  // namespace

const StateStruct PPU_Struct = STATE_STRUCT(Ppu, kFields, PpuCheck);

uint8_t PPU_UpDown_Clip;
const uint8_t PPU_MirrorTable[6][4] = {{8, 8, 9, 9}, {8, 9, 8, 9},   {9, 9, 9, 9},
                                       {8, 8, 8, 8}, {8, 9, 10, 11}, {8, 8, 8, 9}};

// Byte of the 16 KB picture address space, through the bank of its 1 KB page.
static inline uint8_t &PictureByte(uint16_t addr) {
    return PPUBANK[(addr >> 10) & 15][addr & 0x3FF];
}

// Games poll $2002 in vertical blank with the NMI off to wait for the frame; they expect the
// picture to start from $2000 again, since the scroll model never sees the real reload.
static uint8_t ReadStatus() {
    uint8_t status = PPU_R2;
    PPU_Latch_Flag = 0;
    if (PPU_Scanline > 242 && !(PPU_R0 & PPU_R0_NMI_ENABLE)) {
        PPU_R0 &= static_cast<uint8_t>(~PPU_R0_NAME_TABLE);
        PPU_NameTableBank = 8;
    }
    return status;
}

// Every address, the palette included, comes through the buffer one read late.
static uint8_t ReadData() {
    uint8_t old = PPU_R7;
    PPU_R7 = PictureByte(PPU_Addr);
    PPU_Addr = static_cast<uint16_t>(PPU_Addr + PPU_Increment);
    return old;
}

uint8_t PPU_ReadRegister(uint16_t wAddr) {
    switch (wAddr & 7) {
        case 2: return ReadStatus();
        case 4: return SPRRAM[PPU_R3++];
        case 7: return ReadData();
        default: return PPU_R7;
    }
}

static void WriteControl(uint8_t v) {
    PPU_R0 = v;
    PPU_Increment = (v & PPU_R0_INC_32) ? 32 : 1;
    PPU_NameTableBank = static_cast<uint8_t>(8 + (v & PPU_R0_NAME_TABLE));
    PPU_BG_Base = (v & PPU_R0_BG_1000) ? ChrBuf + 0x4000 : ChrBuf;
    PPU_SP_Base = (v & PPU_R0_SP_1000) ? ChrBuf + 0x4000 : ChrBuf;
    PPU_SP_Height = (v & PPU_R0_SP_16) ? 16 : 8;
    PPU_Temp = static_cast<uint16_t>((PPU_Temp & ~0x0C00) | ((v & PPU_R0_NAME_TABLE) << 10));
}

static void WriteScroll(uint8_t v) {
    if (PPU_Latch_Flag == 0) {
        PPU_Scr_H_Next = v;
        PPU_Scr_H_Byte_Next = static_cast<uint8_t>(v >> 3);
        PPU_Scr_H_Bit_Next = v & 7;
        PPU_Temp = static_cast<uint16_t>((PPU_Temp & ~0x001F) | (v >> 3));
        PPU_Latch_Flag = 1;
        return;
    }
    // Values past the bottom of the table start the picture in the table below it.
    uint8_t y = v;
    if (v > 239) {
        y = static_cast<uint8_t>(v - 240);
        PPU_NameTableBank ^= 2;
    }
    PPU_Scr_V_Next = y;
    PPU_Scr_V_Byte_Next = static_cast<uint8_t>(y >> 3);
    PPU_Scr_V_Bit_Next = y & 7;
    PPU_Temp = static_cast<uint16_t>((PPU_Temp & ~0x73E0) | ((v >> 3) << 5) | ((v & 7) << 12));
    PPU_Latch_Flag = 0;
}

static void WriteAddress(uint8_t v) {
    if (PPU_Latch_Flag == 0) {
        PPU_Temp = static_cast<uint16_t>((PPU_Temp & 0x00FF) | ((v & 0x3F) << 8));
        PPU_Latch_Flag = 1;
        return;
    }
    PPU_Temp = static_cast<uint16_t>((PPU_Temp & 0xFF00) | v);
    PPU_Addr = PPU_Temp;
    // Mid-frame address writes are how games switch the table being shown; in vertical
    // blank they only prepare memory transfers.
    if (!(PPU_R2 & PPU_R2_VBLANK))
        PPU_NameTableBank = static_cast<uint8_t>(8 + ((PPU_Temp >> 10) & 3));
    PPU_Latch_Flag = 0;
}

// Colour 0 of all eight palettes is the one backdrop; bit 15 lets sprites behind the
// background show through it.
static void WritePalette(uint16_t m, uint8_t v) {
    uint8_t c = v & 0x3F;
    if ((m & 0x0F) == 0) {
        uint16_t backdrop = static_cast<uint16_t>((NesPalette[c] & 0x7FFF) | 0x8000);
        for (int i = 0; i < 32; i += 4) {
            PalTable[i] = backdrop;
            PPURAM[0x3F00 + i] = v;
        }
    } else if ((m & 3) != 0) {
        PalTable[m & 0x1F] = NesPalette[c];
        PPURAM[m] = v;
    }
}

static void WriteData(uint8_t v) {
    uint16_t m = PPU_Addr & 0x3FFF;
    PPU_Addr = static_cast<uint16_t>(PPU_Addr + PPU_Increment);
    if (m < 0x2000) {
        if (byVramWriteEnable) {
            PictureByte(m) = v;
            ChrBufUpdate |= static_cast<uint8_t>(1 << (m >> 10));
        }
    } else if (m < 0x3F00) {
        // $3000-$3EFF repeats the name tables; both views are kept equal.
        PictureByte(m) = v;
        PictureByte(m ^ 0x1000) = v;
    } else {
        WritePalette(m, v);
    }
}

void PPU_WriteRegister(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 7) {
        case 0: WriteControl(byData); break;
        case 1: PPU_R1 = byData; break;
        case 2: break;
        case 3: PPU_R3 = byData; break;
        case 4: SPRRAM[PPU_R3++] = byData; break;
        case 5: WriteScroll(byData); break;
        case 6: WriteAddress(byData); break;
        case 7: WriteData(byData); break;
    }
}

void Ombrix_Mirroring(int nType) {
    // Boards compute the mode from register bits; a mode outside the table leaves the
    // name tables as they are rather than reading past it.
    if (nType < 0 || nType > 5) return;
    for (int i = 0; i < 4; ++i) PPUBANK[8 + i] = PPURAM + PPU_MirrorTable[nType][i] * 0x400;
}

void Ombrix_SetupPPU() {
    std::memset(PPURAM, 0, sizeof PPURAM);
    std::memset(SPRRAM, 0, sizeof SPRRAM);
    for (int i = 0; i < 8; ++i) PPUBANK[i] = PPURAM + i * 0x400;
    for (int i = 12; i < 16; ++i) PPUBANK[i] = PPURAM + i * 0x400;
    Ombrix_Mirroring(ROM_Mirroring);

    PPU_R0 = PPU_R1 = PPU_R2 = PPU_R3 = PPU_R7 = 0;
    PPU_Latch_Flag = 0;
    PPU_UpDown_Clip = 0;
    PPU_Scr_H_Next = PPU_Scr_H_Byte_Next = PPU_Scr_H_Bit_Next = 0;
    PPU_Scr_V_Next = PPU_Scr_V_Byte_Next = PPU_Scr_V_Bit_Next = 0;
    PPU_Scr_H = PPU_Scr_H_Byte = PPU_Scr_H_Bit = 0;
    PPU_Scr_V = PPU_Scr_V_Byte = PPU_Scr_V_Bit = 0;
    PPU_Addr = PPU_Temp = 0;
    PPU_Scanline = 0;
    SpriteJustHit = 0;
    FrameStep = 0;
    FrameIRQ_Enable = 0;

    PPU_Increment = 1;
    PPU_NameTableBank = 8;
    PPU_BG_Base = ChrBuf;
    // Sprites start on table $1000 although PPU_R0 says $0000, until the first $2000 write.
    PPU_SP_Base = ChrBuf + 0x4000;
    PPU_SP_Height = 8;

    byVramWriteEnable = VROM_Size8K == 0 ? 1 : 0;
    Ombrix_PatternsChanged();
}

}  // namespace ombrix
