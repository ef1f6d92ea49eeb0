// Board 110: a register file at $4100/$4101 whose pattern bank is assembled from shifted writes.
#include "mapper/board.h"

namespace ombrix {

struct Map110_State {
    uint8_t Reg0;  // last pattern bank value, in 8 KB units
    uint8_t Reg1;  // register number, three bits of the last $4100 write
};
static Map110_State Map110;
static uint8_t &Map110_Reg0 = Map110.Reg0;
static uint8_t &Map110_Reg1 = Map110.Reg1;

static constexpr StateField Map110_Fields[] = {
    STATE_VALUE(Map110_State, Reg0, "Map110_Reg0", 0, 255),
    STATE_VALUE(Map110_State, Reg1, "Map110_Reg1", 0, 7),
};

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
        case 5: Board_Prg32K(4u * byData); return;
        default: return;
    }
    Map110_Reg0 = k;
    Board_Chr(0, 8, 8u * k);
}

// Needs a loaded image; registers 0, the first 32 KB, pattern pages 0-7.
void Map110_Init() {
    Board_Install(Map110_Init);
    MapperApu = Map110_Apu;
    Map110_Reg0 = Map110_Reg1 = 0;
    BOARD_STRUCT(Map110, Map110_Fields);
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
