// Board 5: its memories and registers, for the tests that look inside.
#pragma once
#include <cstdint>

namespace ombrix {

extern uint8_t Map5_Wram[8 * 0x2000];  // board RAM, eight 8 KB pages
extern uint8_t Map5_Ex_Ram[0x400];     // extra RAM as the CPU reads it
extern uint8_t Map5_Ex_Vram[0x400];    // extra RAM as a name table
extern uint8_t Map5_Ex_Nam[0x400];     // fill name table
extern uint8_t Map5_Prg_Reg[8];
extern uint8_t Map5_Wram_Reg[8];
extern uint8_t Map5_Chr_Reg[16];
extern uint8_t Map5_IRQ_Line;
extern uint8_t Map5_IRQ_Enable;
extern uint8_t Map5_IRQ_Status;

// Installs the board's hooks and its power-on state; needs the image loaded.
void Map5_Init();
// The program rule: the four windows from the mode and registers $5114-$5117.
void Map5_Sync_Prg_Banks();

}  // namespace ombrix
