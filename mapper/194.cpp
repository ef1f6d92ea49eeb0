// Board 194: the last 32 KB fixed and a latch choosing the program page seen at $6000.
#include "mapper/board.h"

namespace ombrix {

// v mod P8: the page function is that reduction.
static void Map194_Write(uint16_t, uint8_t byData) { SRAMBANK = PrgPage8K(byData); }

void Map194_Init() {
    Board_Install(Map194_Init);
    MapperWrite = Map194_Write;
    Board_PrgLast32K();
}

}  // namespace ombrix
