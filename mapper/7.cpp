// Board 7: a latch choosing the 32 KB program bank and which name table fills the screen.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map7_Write(uint16_t, uint8_t byData) {
    Mapper_Prg32K(Mapper_Mod8(4u * (byData & 7), P8()));
    Ombrix_Mirroring(byData & 0x10 ? 2 : 3);
}

void Map7_Init() {
    Mapper_Install(Map7_Init);
    MapperWrite = Map7_Write;
    Mapper_Prg32K(0);
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
