// Board 72: a latch whose bit 7 loads the 16 KB bank at $8000 and bit 6 the pattern bank.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map72_Write(uint16_t, uint8_t byData) {
    if (byData & 0x80)
        Mapper_Prg8000(Mapper_Mod8(2u * (byData & 0x0F), P8()));
    else if (byData & 0x40)
        Mapper_Chr(0, 8, Mapper_Mod8(8u * (byData & 0x0F), C1()));
}

void Map72_Init() {
    Mapper_Install(Map72_Init);
    MapperWrite = Map72_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
