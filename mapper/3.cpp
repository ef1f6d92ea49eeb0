// Board 3: a latch choosing the 8 KB pattern bank; the program is fixed.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map3_Write(uint16_t, uint8_t byData) {
    uint8_t bank = Mapper_Mod8(byData, C8());
    Mapper_Chr(0, 8, bank * 8u);
}

void Map3_Init() {
    Mapper_Install(Map3_Init);
    MapperWrite = Map3_Write;
    if (P16() < 2) {
        // A 16 KB program appears at both $8000 and $C000.
        Mapper_Prg8000(0);
        Mapper_PrgC000(0);
    } else {
        Mapper_Prg32K(0);
    }
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
