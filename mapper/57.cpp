// Board 57: a layout register at $8800 and pattern bank bits at $8000-$8003.
#include "mapper/board.h"

namespace ombrix {

struct Map57_State {
    uint8_t Reg;  // last value written to $8800
};
static Map57_State Map57;
static uint8_t &Map57_Reg = Map57.Reg;

static constexpr StateField Map57_Fields[] = {
    STATE_VALUE(Map57_State, Reg, "Map57_Reg", 0, 255),
};

static void Map57_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x8000 && wAddr <= 0x8003) {
        if (byData & 0x40) {
            uint32_t k = (byData & 3u) + ((Map57_Reg >> 1) & 8u) + (Map57_Reg & 7u);
            Board_Chr(0, 8, 8u * k);
        }
        return;
    }
    if (wAddr != 0x8800) return;
    Map57_Reg = byData;
    if (byData & 0x80) {
        Board_Prg32K(8u + 4u * ((byData >> 6) & 1));
    } else {
        uint32_t p = 2u * ((byData >> 5) & 3);
        Board_Prg8000(p);
        Board_PrgC000(p);
    }
    Board_Chr(0, 8, 8u * (((byData >> 1) & 8u) + (byData & 7u)));
    Ombrix_Mirroring(byData & 8 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 16 KB at both halves, pattern pages 0-7.
void Map57_Init() {
    Board_Install(Map57_Init);
    MapperWrite = Map57_Write;
    Map57_Reg = 0;
    BOARD_STRUCT(Map57, Map57_Fields);
    Board_Prg8000(0);
    Board_PrgC000(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
