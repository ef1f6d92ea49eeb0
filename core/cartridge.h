// Loading a cartridge image and putting the console into its power-on state.
#pragma once
#include <cstdint>
#include <string>

namespace ombrix {

int Ombrix_Load(const char *pszFileName);
int Ombrix_ReadRom(const char *pszFileName);
// Why the last Ombrix_ReadRom refused its image, one line for the player naming the path
// ("" after a success or a refusal by board).
const std::string &Ombrix_LoadError();
// Needs an image read by Ombrix_ReadRom; true when its board is emulated, otherwise reports
// "Mapper #N is unsupported." through Ombrix_MessageBox. Changes no console state.
bool Ombrix_BoardSupported();
// Needs an image read by Ombrix_ReadRom; the board number its header gives.
uint16_t Ombrix_BoardNumber();
void Ombrix_ReleaseRom();
// Needs an image read by Ombrix_ReadRom; true when its NES 2.0 header marks it for PAL
// consoles only (it still runs, at the NTSC timing emulated here).
bool Ombrix_PalOnly();
int Ombrix_Reset();
// The console's reset button on the loaded image: as Ombrix_Reset, but work RAM, cartridge RAM
// and the board state an init leaves alone are kept. 0, or -1 for an unsupported board.
int Ombrix_SoftReset();
// Switches the loaded console off and on: as Ombrix_Reset followed by the loop's processor
// init, with cartridge RAM cleared unless a battery keeps it. 0, or -1 for an unsupported board.
int Ombrix_PowerCycle();
void Ombrix_Init();
void Ombrix_Fin();

}  // namespace ombrix
