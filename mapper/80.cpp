// Board 80: bank registers in the cartridge RAM window at $7EF0-$7EFF.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map80_Init();
void Map80_Sram(uint16_t wAddr, uint8_t byData);

namespace {

void WritePatternPair(int slot, uint8_t byData) {
    Mapper_Chr(slot, 2, Mapper_Mod8(byData & 0x7F, C1()));
}

void WritePattern(int slot, uint8_t byData) {
    Mapper_Chr(slot, 1, Mapper_Mod8(byData, C1()));
}

}  // namespace

void Map80_Init() {
    Mapper_Install(Map80_Init);
    MapperSram = Map80_Sram;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map80_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x7EF0 || wAddr > 0x7EFF) return;
    uint8_t *page = PrgPage8K(Mapper_Mod8(byData, P8()));
    switch (wAddr - 0x7EF0) {
        case 0: WritePatternPair(0, byData); break;
        case 1: WritePatternPair(2, byData); break;
        case 2: WritePattern(4, byData); break;
        case 3: WritePattern(5, byData); break;
        case 4: WritePattern(6, byData); break;
        case 5: WritePattern(7, byData); break;
        case 6: Ombrix_Mirroring((byData & 1) ? 1 : 0); break;
        case 10: case 11: ROMBANK0 = page; break;
        case 12: case 13: ROMBANK1 = page; break;
        case 14: case 15: ROMBANK2 = page; break;
        default: break;  // offsets 7-9 are not wired
    }
}

}  // namespace ombrix
