// Board 91: 2 KB pattern banks at $6000-$6003 and 8 KB program banks at $7000-$7001.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map91_Init();
void Map91_Sram(uint16_t wAddr, uint8_t byData);

namespace {

// Each page wraps into the image on its own (ChrBank1K).
void WritePatternPair(int slot, uint8_t byData) { Mapper_Chr(slot, 2, 2u * byData); }

}  // namespace

void Map91_Init() {
    Mapper_Install(Map91_Init);
    MapperSram = Map91_Sram;
    // The last 16 KB shows at both halves until the game picks its own $8000 and $A000.
    ROMBANK0 = ROMBANK2 = PrgLastPage8K(1);
    ROMBANK1 = ROMBANK3 = PrgLastPage8K(0);
    Mapper_ChrPowerOn();
    Ombrix_Mirroring(1);
    K6502_Set_Int_Wiring(1, 1);
}

void Map91_Sram(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF00F) {
        case 0x6000: WritePatternPair(0, byData); break;
        case 0x6001: WritePatternPair(2, byData); break;
        case 0x6002: WritePatternPair(4, byData); break;
        case 0x6003: WritePatternPair(6, byData); break;
        case 0x7000: ROMBANK0 = PrgPage8K(Mapper_Mod(byData, P8())); break;
        case 0x7001: ROMBANK1 = PrgPage8K(Mapper_Mod(byData, P8())); break;
        default: break;
    }
}

}  // namespace ombrix
