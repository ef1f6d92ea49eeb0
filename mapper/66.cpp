// Board 66: one latch with a 32 KB program bank (bits 4-7) and an 8 KB pattern bank (0-3).
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

// Also installed for $6000-$7FFF: the board decodes writes there as well.
void Map66_Write(uint16_t, uint8_t byData) {
    uint32_t bank = (byData >> 4) & 0x0F;
    Mapper_Prg32K((Mapper_Mod(2u * bank, P16()) * 2u) & 0xFE);
    Mapper_Chr(0, 8, Mapper_Mod8(8u * (byData & 0x0F), C1()));
}

void Map66_Init() {
    Mapper_Install(Map66_Init);
    MapperWrite = Map66_Write;
    MapperSram = Map66_Write;
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
    // IRQ idle level 0; the loop's processor init puts it back to 1 before the game runs.
    K6502_Set_Int_Wiring(1, 0);
}

}  // namespace ombrix
