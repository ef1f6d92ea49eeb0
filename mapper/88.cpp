// Board 88: a selected register file whose 1 KB pattern banks reach into the upper 64 KB.
#include "mapper/88.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

// Not set by the init: a game's first data write after a reset uses whatever number the
// previous run selected last.
uint8_t Map88_Regs;

namespace {

// The 2 KB banks come from the lower 64 KB of pattern ROM, the 1 KB banks from the upper.
// Each page wraps into the image on its own (ChrBank1K), with no 8-bit cut on this board.
void WritePatternPair(int slot, uint8_t byData) { Mapper_Chr(slot, 2, byData & 0xFEu); }

void WritePattern(int slot, uint8_t byData) { Mapper_Chr(slot, 1, byData + 64u); }

void WriteData(uint8_t byData) {
    switch (Map88_Regs & 7) {
        case 0: WritePatternPair(0, byData); break;
        case 1: WritePatternPair(2, byData); break;
        case 2: WritePattern(4, byData); break;
        case 3: WritePattern(5, byData); break;
        case 4: WritePattern(6, byData); break;
        case 5: WritePattern(7, byData); break;
        case 6: ROMBANK0 = PrgPage8K(Mapper_Mod(byData, P8())); break;
        case 7: ROMBANK1 = PrgPage8K(Mapper_Mod(byData, P8())); break;
    }
}

}  // namespace

void Map88_ClearCarriedState() { Map88_Regs = 0; }

void Map88_Init() {
    Mapper_Install(Map88_Init);
    MapperWrite = Map88_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map88_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Map88_Regs = byData; break;
        case 0x8001: WriteData(byData); break;
        case 0xC000: Ombrix_Mirroring(byData == 0 ? 3 : 2); break;
        default: break;
    }
}

}  // namespace ombrix
