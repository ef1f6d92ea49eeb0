// Board 101: a latch at $6000-$FFFF choosing the 8 KB pattern bank.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

// Installed for both $6000-$7FFF and $8000-$FFFF.
void Map101_Write(uint16_t, uint8_t byData) {
    Mapper_Chr(0, 8, Mapper_Mod8(8u * (byData & 3), C1()));
}

void Map101_Init() {
    Mapper_Install(Map101_Init);
    MapperWrite = Map101_Write;
    MapperSram = Map101_Write;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
