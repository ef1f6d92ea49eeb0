// Board 232: an outer 64 KB block at $9000 and an inner 16 KB bank at $A000-$FFFF; $C000
// shows the block's last 16 KB.
#include "mapper/board.h"

namespace ombrix {

uint8_t Map232_Regs[2];  // outer block (a multiple of 4 banks), inner 16 KB bank

static void Map232_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x9000) {
        Map232_Regs[0] = (byData >> 1) & 0x0C;
    } else if (wAddr >= 0xA000) {
        Map232_Regs[1] = byData & 3;
    }
    // Every write re-applies the banks, also those that store nothing.
    Mapper_Prg8000(2u * (Map232_Regs[0] | Map232_Regs[1]));
    Mapper_PrgC000(2u * (Map232_Regs[0] | 3u));
}

// Needs a loaded image; registers at their power-on values, the first and last 16 KB.
void Map232_Init() {
    Board_Install(Map232_Init);
    MapperWrite = Map232_Write;
    Map232_Regs[0] = 0x0C;
    Map232_Regs[1] = 0;
    BOARD_STATE(Map232_Regs);
    Mapper_PrgFirstLast();
}

}  // namespace ombrix
