// Board 86: a latch at $6000 with a 32 KB program bank and an 8 KB pattern bank.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map86_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Mapper_Prg32K(Mapper_Mod8(4u * ((byData >> 4) & 3), P8()));
    uint32_t bank = ((byData >> 4) & 4) | (byData & 3);
    Mapper_Chr(0, 8, Mapper_Mod8(8u * bank, C1()));
}

void Map86_Init() {
    Mapper_Install(Map86_Init);
    MapperSram = Map86_Sram;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
