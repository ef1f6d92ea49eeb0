// Board 34: a 32 KB program latch at $8000-$FFFF or $7FFD, and two 4 KB pattern banks.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

static void Map34_SetProgram(uint8_t byData) {
    Mapper_Prg32K(Mapper_Mod8(4u * (byData & 0x3F), P8()));
}

void Map34_Write(uint16_t, uint8_t byData) { Map34_SetProgram(byData); }

void Map34_Sram(uint16_t wAddr, uint8_t byData) {
    uint8_t page = Mapper_Mod8(4u * (byData & 0x3F), C1());
    switch (wAddr) {
        case 0x7FFD: Map34_SetProgram(byData); break;
        case 0x7FFE: Mapper_Chr(0, 4, page); break;
        case 0x7FFF: Mapper_Chr(4, 4, page); break;
        default: break;
    }
}

void Map34_Init() {
    Mapper_Install(Map34_Init);
    MapperWrite = Map34_Write;
    MapperSram = Map34_Sram;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
