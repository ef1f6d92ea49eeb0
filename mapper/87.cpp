// Board 87: a latch at $6000 choosing the 8 KB pattern bank from value bit 1.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map87_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Mapper_Chr(0, 8, Mapper_Mod8(8u * ((byData >> 1) & 1), C1()));
}

void Map87_Init() {
    Mapper_Install(Map87_Init);
    MapperSram = Map87_Sram;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
