// Board 70: one latch with the 16 KB bank at $8000, an 8 KB pattern bank and the screen.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map70_Write(uint16_t, uint8_t byData) {
    Mapper_Prg8000(Mapper_Mod8((byData >> 3) & 0x0E, P8()));
    Mapper_Chr(0, 8, Mapper_Mod8(8u * (byData & 0x0F), C1()));
    Ombrix_Mirroring(byData & 0x80 ? 2 : 3);
}

// The pattern entries stay on pattern RAM until the first write.
void Map70_Init() {
    Mapper_Install(Map70_Init);
    MapperWrite = Map70_Write;
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
