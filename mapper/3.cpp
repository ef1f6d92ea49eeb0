// Board 3: a latch choosing the 8 KB pattern bank; the program is fixed.
#include "mapper/board.h"

namespace ombrix {

// By unit, v mod C8, which is the wrap of the eight pages; v itself fits in 8 bits.
static void Map3_Write(uint16_t, uint8_t byData) { Mapper_Chr(0, 8, 8u * byData); }

void Map3_Init() {
    Board_Install(Map3_Init);
    MapperWrite = Map3_Write;
    if (P16() < 2) {
        // A 16 KB program appears at both $8000 and $C000.
        Mapper_Prg8000(0);
        Mapper_PrgC000(0);
    } else {
        Mapper_Prg32K(0);
    }
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
