// Board 92: the low byte of the write address selects the 16 KB bank at $C000 or the pattern.
#include "mapper/board.h"

namespace ombrix {

// The data lines are not connected; which command a byte means depends on the address half.
// Both 8-bit pages stay below 256: the wrap alone reduces them.
static void Map92_Write(uint16_t wAddr, uint8_t) {
    uint8_t low = static_cast<uint8_t>(wAddr & 0xFF);
    bool upper = wAddr >= 0x9000;
    uint8_t command = low & 0xF0;
    if (command == (upper ? 0xD0 : 0xB0))
        Board_PrgC000(2u * (low & 0x0F));
    else if (command == (upper ? 0xE0 : 0x70))
        Board_Chr(0, 8, 8u * (low & 0x0F));
}

void Map92_Init() {
    Board_Install(Map92_Init);
    MapperWrite = Map92_Write;
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
