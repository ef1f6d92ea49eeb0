// Board 0: no bank switching; its routines are also every board's defaults.
#include "mapper/mapper.h"
#include "cpu/k6502.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map0_Init() {
    Mapper_InstallDefaults();
    SRAMBANK = SRAM;

    if (P16() >= 2) {
        ROMBANK0 = PrgPage8K(0);
        ROMBANK1 = PrgPage8K(1);
        ROMBANK2 = PrgPage8K(2);
        ROMBANK3 = PrgPage8K(3);
    } else if (P16() == 1) {
        // A 16 KB image appears at both $8000 and $C000.
        ROMBANK0 = ROMBANK2 = PrgPage8K(0);
        ROMBANK1 = ROMBANK3 = PrgPage8K(1);
    } else {
        ROMBANK0 = ROMBANK1 = ROMBANK2 = ROMBANK3 = PrgPage8K(0);
    }

    if (C8() != 0) {
        for (int i = 0; i < 8; ++i) ChrBank1K(i, i);
        Ombrix_SetupChr();
    }
    K6502_Set_Int_Wiring(1, 1);
}

void Map0_Write(uint16_t, uint8_t) {}
void Map0_Sram(uint16_t, uint8_t) {}
void Map0_Apu(uint16_t, uint8_t) {}
uint8_t Map0_ReadApu(uint16_t wAddr) { return static_cast<uint8_t>(wAddr >> 8); }
void Map0_VSync() {}
void Map0_HSync() {}
void Map0_PPU(uint16_t) {}
void Map0_RenderScreen(uint8_t) {}

}  // namespace ombrix
