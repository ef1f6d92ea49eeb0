// Board 97: the last 16 KB fixed at $8000 and a latch choosing the 16 KB bank at $C000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map97_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xC000) return;
    Mapper_PrgC000(Mapper_Mod8(2u * (byData & 0x0F), P8()));
    Ombrix_Mirroring(byData & 0x80 ? 1 : 0);
}

void Map97_Init() {
    Mapper_Install(Map97_Init);
    MapperWrite = Map97_Write;
    ROMBANK0 = PrgLastPage8K(1);
    ROMBANK1 = PrgLastPage8K(0);
    Mapper_PrgC000(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
