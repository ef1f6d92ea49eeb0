// Board 180: the first 16 KB fixed at $8000 and a latch choosing the 16 KB bank at $C000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map180_Write(uint16_t, uint8_t byData) {
    Mapper_PrgC000(Mapper_Mod8(2u * (byData & 7), P8()));
}

void Map180_Init() {
    Mapper_Install(Map180_Init);
    MapperWrite = Map180_Write;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
