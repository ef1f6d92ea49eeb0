// Board 8: one latch with the 16 KB program bank at $8000 in its high bits, pattern bank low.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map8_Write(uint16_t, uint8_t byData) {
    Mapper_Prg8000(Mapper_Mod8((byData >> 2) & 0x3E, P8()));
    Mapper_Chr(0, 8, Mapper_Mod8(8u * (byData & 7), C1()));
}

void Map8_Init() {
    Mapper_Install(Map8_Init);
    MapperWrite = Map8_Write;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
