// Board 13: a 32 KB program bank and a 4 KB pattern RAM bank at $1000; $0000 fixed.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

// The banked half reaches PPU memory pages 0-15, the name tables included: the board has
// no more picture memory than the console's own.
void Map13_Write(uint16_t, uint8_t byData) {
    Mapper_Prg32K(4u * ((byData >> 4) & 3));
    for (int i = 0; i < 4; ++i) PPUBANK[4 + i] = PpuRamPage1K(4u * (byData & 3) + i);
    Ombrix_SetupChr();
}

void Map13_Init() {
    Mapper_Install(Map13_Init);
    MapperWrite = Map13_Write;
    Mapper_Prg32K(0);
    for (int i = 0; i < 4; ++i) PPUBANK[i] = PPUBANK[4 + i] = PpuRamPage1K(i);
    Ombrix_SetupChr();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
