// Board 3: a latch choosing the 8 KB pattern bank; the program is fixed.
#include "mapper/board.h"

namespace ombrix {

// By unit, v mod C8, which is the wrap of the eight pages; v itself fits in 8 bits.
static void Map3_Write(uint16_t, uint8_t byData) { Board_Chr(0, 8, 8u * byData); }

void Map3_Init() {
    Board_Install(Map3_Init);
    MapperWrite = Map3_Write;
    if (P16() < 2) {
        // A 16 KB program appears at both $8000 and $C000.
        Board_Prg8000(0);
        Board_PrgC000(0);
    } else {
        Board_Prg32K(0);
    }
    Board_ChrPowerOn();
}

}  // namespace ombrix
