// Board 222: two 8 KB program registers and eight 1 KB pattern registers on A0-A1 pairs.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map222_Init();
void Map222_Write(uint16_t wAddr, uint8_t byData);

namespace {

void WritePattern(int slot, uint8_t byData) {
    ChrBank1K(slot, Mapper_Mod(byData, C1()));
    Ombrix_SetupChr();
}

}  // namespace

void Map222_Init() {
    Mapper_Install(Map222_Init);
    MapperWrite = Map222_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    Ombrix_Mirroring(1);
    K6502_Set_Int_Wiring(1, 1);
}

void Map222_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF003) {
        case 0x8000: ROMBANK0 = PrgPage8K(Mapper_Mod(byData, P8())); break;
        case 0xA000: ROMBANK1 = PrgPage8K(Mapper_Mod(byData, P8())); break;
        case 0xB000: WritePattern(0, byData); break;
        case 0xB002: WritePattern(1, byData); break;
        case 0xC000: WritePattern(2, byData); break;
        case 0xC002: WritePattern(3, byData); break;
        case 0xD000: WritePattern(4, byData); break;
        case 0xD002: WritePattern(5, byData); break;
        case 0xE000: WritePattern(6, byData); break;
        case 0xE002: WritePattern(7, byData); break;
        default: break;
    }
}

}  // namespace ombrix
