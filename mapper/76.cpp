// Board 76: a selected register file of four 2 KB pattern banks and two 8 KB program banks.
#include "mapper/76.h"
#include "mapper/board.h"

namespace ombrix {

struct Map76_State {
    // Register number selected by $8000. Not set by the init: a game's first data write after
    // a reset uses whatever number the previous run selected last.
    uint8_t Reg;
};
static Map76_State Map76;
static uint8_t &Map76_Reg = Map76.Reg;

// The whole value is kept; only its low 3 bits select.
static constexpr StateField Map76_Fields[] = {
    STATE_VALUE(Map76_State, Reg, "Map76_Reg", 0, 255),
};

// The 8-bit pages stay below 256 (2 x (v & $7F), v): the wrap alone reduces them.
static void Map76_WriteData(uint8_t byData) {
    switch (Map76_Reg & 7) {
        case 2: Board_Chr(0, 2, 2u * (byData & 0x7F)); break;
        case 3: Board_Chr(2, 2, 2u * (byData & 0x7F)); break;
        case 4: Board_Chr(4, 2, 2u * (byData & 0x7F)); break;
        case 5: Board_Chr(6, 2, 2u * (byData & 0x7F)); break;
        case 6: Board_Prg8K(0, byData); break;
        case 7: Board_Prg8K(1, byData); break;
        default: break;  // registers 0 and 1 are not wired
    }
}

static void Map76_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000)
        Map76_Reg = byData;
    else if (wAddr == 0x8001)
        Map76_WriteData(byData);
}

void Map76_ClearCarriedState() { Map76_Reg = 0; }

void Map76_Init() {
    Board_Install(Map76_Init);
    MapperWrite = Map76_Write;
    BOARD_STRUCT(Map76, Map76_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
