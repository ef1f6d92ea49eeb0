// Board 5: its state, for the tests that look inside.
#pragma once
#include <cstdint>

namespace ombrix {

struct Map5_State {
    uint32_t Value0;           // multiplier operand written at $5205 (0-255)
    uint32_t Value1;           // multiplier operand written at $5206 (0-255)
    uint8_t Wram[8 * 0x2000];  // board RAM, eight 8 KB pages
    uint8_t Ex_Ram[0x400];     // extra RAM as the CPU reads it
    uint8_t Ex_Vram[0x400];    // extra RAM as a name table
    uint8_t Ex_Nam[0x400];     // fill name table: 960 tile bytes, 64 attribute bytes
    uint8_t Prg_Reg[8];        // entries 4-7: the values written to $5114-$5117
    uint8_t Wram_Reg[8];       // RAM page at $6000 (entry 3) and $8000-$C000 (4-6); $FF: ROM there
    uint8_t Chr_Reg[16];       // pattern banks: even entries the sprite set, odd the background set
    uint8_t Prg_Size;          // program mode 0-3 ($5100)
    uint8_t Chr_Size;          // pattern mode 0-3 ($5101)
    uint8_t Wram_Protect0;     // first RAM write key ($5102); writes need 2 here
    uint8_t Wram_Protect1;     // second RAM write key ($5103); writes need 1 here
    uint8_t Gfx_Mode;          // extra-RAM mode 0-3 ($5104)
    uint8_t IRQ_Line;          // the compare line
    uint8_t IRQ_Enable;        // the whole value written to $5204; its bit 7 enables the interrupt
    uint8_t IRQ_Status;        // bit 7: compare line reached; bit 6: a line below the picture ran
};
extern Map5_State Map5;
inline auto &Map5_Wram = Map5.Wram;
inline auto &Map5_Ex_Ram = Map5.Ex_Ram;
inline auto &Map5_Ex_Vram = Map5.Ex_Vram;
inline auto &Map5_Ex_Nam = Map5.Ex_Nam;
inline auto &Map5_Prg_Reg = Map5.Prg_Reg;
inline auto &Map5_Wram_Reg = Map5.Wram_Reg;
inline auto &Map5_Chr_Reg = Map5.Chr_Reg;
inline uint8_t &Map5_IRQ_Line = Map5.IRQ_Line;
inline uint8_t &Map5_IRQ_Enable = Map5.IRQ_Enable;
inline uint8_t &Map5_IRQ_Status = Map5.IRQ_Status;

// Installs the board's hooks and its power-on state; needs the image loaded.
void Map5_Init();
// The program rule: the four windows from the mode and registers $5114-$5117.
void Map5_Sync_Prg_Banks();

}  // namespace ombrix
