// Loading a cartridge image and putting the console into its power-on state.
#pragma once

namespace ombrix {

int Ombrix_Load(const char *pszFileName);
int Ombrix_ReadRom(const char *pszFileName);
void Ombrix_ReleaseRom();
int Ombrix_Reset();
// The console's reset button on the loaded image: as Ombrix_Reset, but work RAM, cartridge RAM
// and the board state an init leaves alone are kept. 0, or -1 for an unsupported board.
int Ombrix_SoftReset();
void Ombrix_Init();
void Ombrix_Fin();

}  // namespace ombrix
