// Board 188: a 16 KB program bank at $8000 and a board memory at $6000 whose first byte is 3.
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map188_Dummy[0x2000];

static void Map188_Write(uint16_t, uint8_t byData) {
    if (byData == 0)
        // Pages 16 and 17 lie past the end of a 128 KB image, whose pair is 14 and 15.
        Mapper_Prg8000(P16() == 8 ? 14 : 16);
    else if (byData & 0x10)
        Mapper_Prg8000(2u * (byData & 7));
    else
        Mapper_Prg8000(16 + 2u * (byData & 0x7F));
}

// Needs a loaded image; its memory at $6000 (byte 0 = 3), pages 0, 1, 14, 15 or first and last.
void Map188_Init() {
    Board_Install(Map188_Init);
    MapperWrite = Map188_Write;
    // Only the first byte is set: the rest keeps what earlier runs left in it.
    Map188_Dummy[0] = 3;
    BOARD_MEMORY(Map188_Dummy);
    SRAMBANK = Map188_Dummy;
    if (P16() > 8) {
        Mapper_Prg8000(0);
        Mapper_PrgC000(14);
    } else {
        Mapper_PrgFirstLast();
    }
}

}  // namespace ombrix
