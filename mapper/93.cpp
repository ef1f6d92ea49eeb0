// Board 93: a latch at $6000 choosing the 16 KB bank at $8000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map93_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    Mapper_Prg8000(Mapper_Mod8(2u * (byData & 0x7F), P8()));
}

void Map93_Init() {
    Mapper_Install(Map93_Init);
    MapperSram = Map93_Sram;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
