// Board 242: odd write addresses choose the 32 KB program bank from address bits 3-6.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map242_Write(uint16_t wAddr, uint8_t) {
    if (wAddr & 1) Mapper_Prg32K(4u * ((wAddr >> 3) & 0x0F));
}

void Map242_Init() {
    Mapper_Install(Map242_Init);
    MapperWrite = Map242_Write;
    Mapper_Prg32K(0);
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
