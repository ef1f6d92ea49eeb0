// Board 0: no bank switching; its routines are also every board's defaults.
#include "mapper/board.h"

namespace ombrix {

void Map0_Init() {
    Board_Install(Map0_Init);
    if (P16() >= 2) {
        Board_Prg32K(0);
    } else {
        // A 16 KB image appears at both $8000 and $C000; an image of none shows page 0.
        Board_Prg8000(0);
        Board_PrgC000(0);
    }
    Board_ChrPowerOn();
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
