// Board 193: pattern and 32 KB program registers at $6000-$6003.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map193_Init();
void Map193_Sram(uint16_t wAddr, uint8_t byData);

namespace {

void WritePatterns(int slot, int count, uint32_t base) {
    for (int i = 0; i < count; ++i) ChrBank1K(slot + i, Mapper_Mod(base + i, C1()));
    Ombrix_SetupChr();
}

void WriteProgram(uint8_t byData) {
    uint32_t base = 4u * byData;
    ROMBANK0 = PrgPage8K(Mapper_Mod(base, P8()));
    ROMBANK1 = PrgPage8K(Mapper_Mod(base + 1, P8()));
    ROMBANK2 = PrgPage8K(Mapper_Mod(base + 2, P8()));
    ROMBANK3 = PrgPage8K(Mapper_Mod(base + 3, P8()));
}

}  // namespace

void Map193_Init() {
    Mapper_Install(Map193_Init);
    MapperSram = Map193_Sram;
    ROMBANK0 = PrgLastPage8K(3);
    ROMBANK1 = PrgLastPage8K(2);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map193_Sram(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x6000: WritePatterns(0, 4, byData & 0xFCu); break;
        case 0x6001: WritePatterns(4, 2, byData); break;
        case 0x6002: WritePatterns(6, 2, byData); break;
        case 0x6003: WriteProgram(byData); break;
        default: break;
    }
}

}  // namespace ombrix
