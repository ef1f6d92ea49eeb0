// Board 22: two 8 KB program registers and eight 1 KB pattern registers that ignore bit 0.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map22_Init();
void Map22_Write(uint16_t wAddr, uint8_t byData);

namespace {

// $9000 value & 3 to mirroring mode: vertical, horizontal, then the two single screens.
constexpr int kMirroring[4] = {1, 0, 2, 3};

// The eight pattern registers in slot order; the board wires its data lines one bit down.
void WritePattern(int slot, uint8_t byData) {
    ChrBank1K(slot, Mapper_Mod8(byData >> 1, C1()));
    Ombrix_SetupChr();
}

}  // namespace

void Map22_Init() {
    Mapper_Install(Map22_Init);
    MapperWrite = Map22_Write;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map22_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: ROMBANK0 = PrgPage8K(Mapper_Mod8(byData, P8())); break;
        case 0xA000: ROMBANK1 = PrgPage8K(Mapper_Mod8(byData, P8())); break;
        case 0x9000: Ombrix_Mirroring(kMirroring[byData & 3]); break;
        case 0xB000: WritePattern(0, byData); break;
        case 0xB001: WritePattern(1, byData); break;
        case 0xC000: WritePattern(2, byData); break;
        case 0xC001: WritePattern(3, byData); break;
        case 0xD000: WritePattern(4, byData); break;
        case 0xD001: WritePattern(5, byData); break;
        case 0xE000: WritePattern(6, byData); break;
        case 0xE001: WritePattern(7, byData); break;
        default: break;
    }
}

}  // namespace ombrix
