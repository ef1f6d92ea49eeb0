// Board 194: the last 32 KB fixed and a latch choosing the program page seen at $6000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map194_Write(uint16_t, uint8_t byData) {
    SRAMBANK = PrgPage8K(Mapper_Mod(byData, P8()));
}

void Map194_Init() {
    Mapper_Install(Map194_Init);
    MapperWrite = Map194_Write;
    ROMBANK0 = PrgLastPage8K(3);
    ROMBANK1 = PrgLastPage8K(2);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
