// Board 241: a latch at $8000 alone choosing the 32 KB program bank.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

// Every page is reduced by itself and kept whole, so banks above 63 reach large images.
void Map241_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000) Mapper_Prg32K(4u * byData);
}

void Map241_Init() {
    Mapper_Install(Map241_Init);
    MapperWrite = Map241_Write;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
