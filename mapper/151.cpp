// Board 151: three 8 KB program registers and two 4 KB pattern registers.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map151_Init();
void Map151_Write(uint16_t wAddr, uint8_t byData);

namespace {

void WritePatternHalf(int slot, uint8_t byData) {
    for (uint32_t i = 0; i < 4; ++i) ChrBank1K(slot + i, Mapper_Mod(4u * byData + i, C1()));
    Ombrix_SetupChr();
}

}  // namespace

void Map151_Init() {
    Mapper_Install(Map151_Init);
    MapperWrite = Map151_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map151_Write(uint16_t wAddr, uint8_t byData) {
    uint8_t *page = PrgPage8K(Mapper_Mod(byData, P8()));
    switch (wAddr & 0xF000) {
        case 0x8000: ROMBANK0 = page; break;
        case 0xA000: ROMBANK1 = page; break;
        case 0xC000: ROMBANK2 = page; break;
        case 0xE000: WritePatternHalf(0, byData); break;
        case 0xF000: WritePatternHalf(4, byData); break;
        default: break;
    }
}

}  // namespace ombrix
