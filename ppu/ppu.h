// The picture unit: registers, scroll state, picture memory banks, mirroring and the renderer.
#pragma once
#include <cstdint>
#include <cstddef>
#include "core/state.h"
#include "core/statefields.h"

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

// The picture unit's registers and scroll state: saved whole in a state. The `_Next` scroll
// values are the ones written through $2005; they take effect after the line being run.
struct PPU_State {
    uint8_t *BG_Base;         // decoded background patterns: ChrBuf or ChrBuf + 0x4000
    uint8_t *SP_Base;         // decoded 8 x 8 sprite patterns, the same two places
    int32_t SpriteJustHit;    // the line on which sprite 0 is predicted to hit (241: none)
    uint16_t Addr;            // the $2006/$2007 address
    uint16_t Temp;            // the address being assembled by $2005/$2006 writes
    uint16_t Increment;       // $2007 step: 1 or 32
    uint16_t SP_Height;       // sprite height: 8 or 16
    uint16_t Scanline;        // the line being run, 0-262
    uint8_t R0;               // $2000 control
    uint8_t R1;               // $2001 mask
    uint8_t R2;               // $2002 status
    uint8_t R3;               // $2003 sprite-memory address
    uint8_t R7;               // the $2007 read buffer
    uint8_t Latch_Flag;       // 1 after the first of a $2005/$2006 pair
    uint8_t NameTableBank;    // the name table shown: PPUBANK entry 8-11
    uint8_t Scr_H_Next;       // horizontal scroll as written
    uint8_t Scr_H_Byte_Next;  // its tile column, 0-31
    uint8_t Scr_H_Bit_Next;   // its pixel within the tile, 0-7
    uint8_t Scr_V_Next;       // vertical scroll as written (0-239)
    uint8_t Scr_V_Byte_Next;  // its tile row
    uint8_t Scr_V_Bit_Next;   // its pixel row within the tile, 0-7
    uint8_t Scr_H;            // the same six in force for the line being drawn
    uint8_t Scr_H_Byte;
    uint8_t Scr_H_Bit;
    uint8_t Scr_V;
    uint8_t Scr_V_Byte;
    uint8_t Scr_V_Bit;
    uint8_t Pad[7];  // up to the pointers' alignment; always 0
};
extern PPU_State Ppu;

// The picture unit's state struct and its field table, for the state list.
extern const StateStruct PPU_Struct;

inline uint8_t &PPU_R0 = Ppu.R0;
inline uint8_t &PPU_R1 = Ppu.R1;
inline uint8_t &PPU_R2 = Ppu.R2;
inline uint8_t &PPU_R3 = Ppu.R3;
inline uint8_t &PPU_R7 = Ppu.R7;
inline uint8_t &PPU_Latch_Flag = Ppu.Latch_Flag;
inline uint16_t &PPU_Addr = Ppu.Addr;
inline uint16_t &PPU_Temp = Ppu.Temp;
inline uint16_t &PPU_Increment = Ppu.Increment;
inline uint8_t &PPU_NameTableBank = Ppu.NameTableBank;
inline uint8_t &PPU_Scr_H_Next = Ppu.Scr_H_Next;
inline uint8_t &PPU_Scr_H_Byte_Next = Ppu.Scr_H_Byte_Next;
inline uint8_t &PPU_Scr_H_Bit_Next = Ppu.Scr_H_Bit_Next;
inline uint8_t &PPU_Scr_V_Next = Ppu.Scr_V_Next;
inline uint8_t &PPU_Scr_V_Byte_Next = Ppu.Scr_V_Byte_Next;
inline uint8_t &PPU_Scr_V_Bit_Next = Ppu.Scr_V_Bit_Next;
inline uint8_t &PPU_Scr_H = Ppu.Scr_H;
inline uint8_t &PPU_Scr_H_Byte = Ppu.Scr_H_Byte;
inline uint8_t &PPU_Scr_H_Bit = Ppu.Scr_H_Bit;
inline uint8_t &PPU_Scr_V = Ppu.Scr_V;
inline uint8_t &PPU_Scr_V_Byte = Ppu.Scr_V_Byte;
inline uint8_t &PPU_Scr_V_Bit = Ppu.Scr_V_Bit;
inline uint8_t *&PPU_BG_Base = Ppu.BG_Base;
inline uint8_t *&PPU_SP_Base = Ppu.SP_Base;
inline uint16_t &PPU_SP_Height = Ppu.SP_Height;
inline uint16_t &PPU_Scanline = Ppu.Scanline;
inline int32_t &SpriteJustHit = Ppu.SpriteJustHit;

// The host's option, not state: blank the top and bottom 8 lines.
extern uint8_t PPU_UpDown_Clip;

extern const uint8_t PPU_MirrorTable[6][4];

// For each pattern page, the bank pointer its decoded copy in ChrBuf was made from (rebuilt
// after a load, with the cache).
extern uint8_t *pbyPrevBank[8];
// For each pattern page, its decoded tiles (64 tiles x 8 rows x 8 colour numbers): inside the
// decoded copy of pattern ROM for a page of read-only pattern ROM, else the page's own part
// of ChrBuf. Rebuilt by Ombrix_SetupChr, never saved.
extern const uint8_t *ChrPage[8];
// For each pattern page, a count that moves whenever the tiles ChrPage shows for it may have
// changed in place (a page of ChrBuf decoded again, the decoded pattern ROM made again): what
// was drawn from a page under an older count is not drawn from it again. Never saved.
extern uint32_t PatternSerial[8];
// Needs nothing; counts every page as changed (a loaded state, tiles written by a tool).
void Ombrix_PatternsChanged();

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

// The decoded copy of pattern ROM as the bank-switch fast path sees it: RomChrReady is the
// VROM it was made from while it is trusted and complete (else null), RomChrDecoded its first
// page and RomChrPages its size in 1 KB pages.
extern const uint8_t *RomChrReady;
extern const uint8_t *RomChrDecoded;
extern uint32_t RomChrPages;
// The decoded copy of the 1 KB of pattern ROM at `bank`, or null when `bank` is not a page of
// the copy that starts on a tile. Needs RomChrReady == VROM.
inline const uint8_t *Ombrix_DecodedRomPage(const uint8_t *bank) {
    const uintptr_t off = reinterpret_cast<uintptr_t>(bank) - reinterpret_cast<uintptr_t>(VROM);
    const size_t size = RomChrPages * size_t{0x400};
    if (off >= size || size - off < 0x400 || (off & 15)) return nullptr;
    return RomChrDecoded + off * 4;
}
void Ombrix_DrawLine();
// For a line of a frame that is not drawn: leaves the game's state as Ombrix_DrawLine would.
void Ombrix_SkipLine();
void Ombrix_GetSprHitY();

// The ways the background's colour numbers become host colours: plain C++, SSE2 compares,
// or SSSE3 byte shuffles. All draw the same lines; the fastest the processor has is chosen.
enum class ColourPath : uint8_t { kPortable, kVector, kShuffle };
// Needs nothing; returns whether this build and processor can draw with `path`.
bool Ombrix_HasColourPath(ColourPath path);
// Needs nothing; returns the path the background is drawn with.
ColourPath Ombrix_ColourPath();
// Needs a path Ombrix_HasColourPath accepts (others are ignored); the lines after draw with it.
void Ombrix_UseColourPath(ColourPath path);

}  // namespace ombrix
