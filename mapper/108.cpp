// Board 108: fixed program pages 12-15 and a latch choosing the program page seen at $6000.
#include "mapper/board.h"

namespace ombrix {

// v mod P8, not cut: the page function is that reduction.
static void Map108_Write(uint16_t, uint8_t byData) { SRAMBANK = PrgPage8K(byData); }

void Map108_Init() {
    Board_Install(Map108_Init);
    MapperWrite = Map108_Write;
    SRAMBANK = PrgPage8K(0);
    Board_Prg32K(12);
}

}  // namespace ombrix
