// Board 94: a latch at $FF00-$FF0F choosing the 16 KB bank at $8000 from value bits 2-4.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map94_Write(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xFFF0) != 0xFF00) return;
    Mapper_Prg8000(Mapper_Mod8(2u * ((byData >> 2) & 7), P8()));
}

void Map94_Init() {
    Mapper_Install(Map94_Init);
    MapperWrite = Map94_Write;
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
