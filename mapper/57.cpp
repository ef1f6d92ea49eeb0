// Board 57: a layout register at $8800 and pattern bank bits at $8000-$8003.
#include "mapper/board.h"

namespace ombrix {

uint8_t Map57_Reg;  // last value written to $8800

static void Map57_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x8000 && wAddr <= 0x8003) {
        if (byData & 0x40) {
            uint32_t k = (byData & 3u) + ((Map57_Reg >> 1) & 8u) + (Map57_Reg & 7u);
            Mapper_Chr(0, 8, 8u * k);
        }
        return;
    }
    if (wAddr != 0x8800) return;
    Map57_Reg = byData;
    if (byData & 0x80) {
        Mapper_Prg32K(8u + 4u * ((byData >> 6) & 1));
    } else {
        uint32_t p = 2u * ((byData >> 5) & 3);
        Mapper_Prg8000(p);
        Mapper_PrgC000(p);
    }
    Mapper_Chr(0, 8, 8u * (((byData >> 1) & 8u) + (byData & 7u)));
    Ombrix_Mirroring(byData & 8 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 16 KB at both halves, pattern pages 0-7.
void Map57_Init() {
    Board_Install(Map57_Init);
    MapperWrite = Map57_Write;
    Map57_Reg = 0;
    BOARD_STATE(Map57_Reg);
    Mapper_Prg8000(0);
    Mapper_PrgC000(0);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
