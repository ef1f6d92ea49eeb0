// Board 202: a 16 KB or 32 KB program bank and an 8 KB pattern bank from the write's address,
// decoded over $4018-$5FFF as well as over the ROM.
#include "mapper/board.h"

namespace ombrix {

static void Map202_WriteSub(uint16_t wAddr, uint8_t) {
    uint32_t k = (wAddr >> 1) & 7;
    Board_Prg8000(2u * k);
    // Both 16 KB halves from one bank, or the bank and the next as 32 KB.
    Board_PrgC000((wAddr & 0x0C) == 0x0C ? 2u * (k + 1) : 2u * k);
    Board_Chr(0, 8, 8u * k);
    Ombrix_Mirroring(wAddr & 1 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map202_Write(uint16_t wAddr, uint8_t byData) { Map202_WriteSub(wAddr, byData); }

// The controller strobe at $4016 is no bank write: a game strobes its pads every frame.
static void Map202_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x4016) Map202_WriteSub(wAddr, byData);
}

// Needs a loaded image; program pages 12-15 (wrapped on smaller images), pattern pages 0-7.
void Map202_Init() {
    Board_Install(Map202_Init);
    MapperWrite = Map202_Write;
    MapperApu = Map202_Apu;
    Board_Prg32K(12);
    Board_ChrPowerOn();
}

}  // namespace ombrix
