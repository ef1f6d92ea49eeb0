// Board 233: a 32 KB or 16 KB program bank and one of four mirrorings from the value.
#include "mapper/board.h"

namespace ombrix {

// Value bits 6-7 to mirroring mode.
constexpr int kMap233Mirroring[4] = {MIRROR_THREE_ONE, MIRROR_VERTICAL, MIRROR_HORIZONTAL,
                                     MIRROR_SCREEN_B};

static void Map233_Write(uint16_t, uint8_t byData) {
    if (byData & 0x20) {
        Board_Prg8000(2u * (byData & 0x1F));
        Board_PrgC000(2u * (byData & 0x1F));
    } else {
        Board_Prg32K(2u * (byData & 0x1E));
    }
    Ombrix_Mirroring(kMap233Mirroring[byData >> 6]);
}

// Needs a loaded image; the first 32 KB.
void Map233_Init() {
    Board_Install(Map233_Init);
    MapperWrite = Map233_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
