// Board 76: a selected register file of four 2 KB pattern banks and two 8 KB program banks.
#include "mapper/76.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

// Not set by the init: a game's first data write after a reset uses whatever number the
// previous run selected last.
uint8_t Map76_Reg;

namespace {

void WritePatternPair(int slot, uint8_t byData) {
    uint8_t q = Mapper_Mod8(2u * (byData & 0x7F), C1());
    ChrBank1K(slot, q);
    ChrBank1K(slot + 1, q + 1u);
    Ombrix_SetupChr();
}

void WriteData(uint8_t byData) {
    switch (Map76_Reg & 7) {
        case 2: WritePatternPair(0, byData); break;
        case 3: WritePatternPair(2, byData); break;
        case 4: WritePatternPair(4, byData); break;
        case 5: WritePatternPair(6, byData); break;
        case 6: ROMBANK0 = PrgPage8K(Mapper_Mod8(byData, P8())); break;
        case 7: ROMBANK1 = PrgPage8K(Mapper_Mod8(byData, P8())); break;
        default: break;  // registers 0 and 1 are not wired
    }
}

}  // namespace

void Map76_ClearCarriedState() { Map76_Reg = 0; }

void Map76_Init() {
    Mapper_Install(Map76_Init);
    MapperWrite = Map76_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map76_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000) Map76_Reg = byData;
    else if (wAddr == 0x8001) WriteData(byData);
}

}  // namespace ombrix
