// Board 108: fixed program pages 12-15 and a latch choosing the program page seen at $6000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map108_Write(uint16_t, uint8_t byData) {
    SRAMBANK = PrgPage8K(Mapper_Mod(byData, P8()));
}

void Map108_Init() {
    Mapper_Install(Map108_Init);
    MapperWrite = Map108_Write;
    SRAMBANK = PrgPage8K(0);
    Mapper_Prg32K(12);
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
