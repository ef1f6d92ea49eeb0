// Board 110: a register file at $4100/$4101 whose pattern bank is assembled from shifted writes.
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map110_Reg0;  // last pattern bank value
static uint8_t Map110_Reg1;  // register number

static void Map110_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4100) {
        Map110_Reg1 = byData & 7;
        return;
    }
    if (wAddr != 0x4101) return;
    uint8_t k;
    switch (Map110_Reg1) {
        case 0: k = byData & 1; break;
        case 2: k = byData; break;
        // Registers 4 and 6 add shifted bits to the bank already held.
        case 4: k = static_cast<uint8_t>(((byData << 1) & 0xFF) | Map110_Reg0); break;
        case 6: k = static_cast<uint8_t>(((byData << 2) & 0xFF) | Map110_Reg0); break;
        case 5: Mapper_Prg32K(4u * byData); return;
        default: return;
    }
    Map110_Reg0 = k;
    Mapper_Chr(0, 8, 8u * k);
}

// Needs a loaded image; registers 0, the first 32 KB, pattern pages 0-7.
void Map110_Init() {
    Board_Install(Map110_Init);
    MapperApu = Map110_Apu;
    Map110_Reg0 = Map110_Reg1 = 0;
    BOARD_STATE(Map110_Reg0);
    BOARD_STATE(Map110_Reg1);
    Mapper_Prg32K(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
