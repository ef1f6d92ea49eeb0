// Board 78: one latch with the 16 KB bank at $8000, an 8 KB pattern bank and the screen.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

// Writes to $FE00-$FFFF switch the banks but leave the mirroring alone.
void Map78_Write(uint16_t wAddr, uint8_t byData) {
    Mapper_Prg8000(Mapper_Mod8(2u * (byData & 0x0F), P8()));
    Mapper_Chr(0, 8, Mapper_Mod8(8u * ((byData >> 4) & 0x0F), C1()));
    if ((wAddr & 0xFE00) != 0xFE00) Ombrix_Mirroring(byData & 8 ? 2 : 3);
}

void Map78_Init() {
    Mapper_Install(Map78_Init);
    MapperWrite = Map78_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
