// Board 77: a 32 KB program bank and a 2 KB pattern ROM bank at $0000; the rest pattern RAM.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map77_Write(uint16_t, uint8_t byData) {
    Mapper_Prg32K(Mapper_Mod8(4u * (byData & 7), P8()));
    Mapper_Chr(0, 2, Mapper_Mod8(2u * ((byData >> 4) & 0x0F), C1()));
}

void Map77_Init() {
    Mapper_Install(Map77_Init);
    MapperWrite = Map77_Write;
    Mapper_Prg32K(0);
    // Entries 2-7 are the board's pattern RAM, which the PPU must be able to write.
    byVramWriteEnable = 1;
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
