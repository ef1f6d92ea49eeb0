// Board 2: a latch choosing the 16 KB bank at $8000; $C000 keeps the last 16 KB.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map2_Write(uint16_t, uint8_t byData) {
    Mapper_Prg8000((Mapper_Mod(byData, P16()) * 2u) & 0xFE);
}

void Map2_Init() {
    Mapper_Install(Map2_Init);
    MapperWrite = Map2_Write;
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
