// Loading a cartridge image and putting the console into its power-on state.
#pragma once

namespace ombrix {

int Ombrix_Load(const char *pszFileName);
int Ombrix_ReadRom(const char *pszFileName);
void Ombrix_ReleaseRom();
int Ombrix_Reset();
void Ombrix_Init();
void Ombrix_Fin();

}  // namespace ombrix
