// Board 231: a 16 KB bank shown twice, or a 32 KB bank, from the write's address.
#include "mapper/board.h"

namespace ombrix {

static void Map231_Write(uint16_t wAddr, uint8_t) {
    uint32_t p = 2u * (wAddr & 0x1E);
    if (wAddr & 0x20) {
        Board_Prg32K(p);
    } else {
        Board_Prg8000(p);
        Board_PrgC000(p);
    }
    Ombrix_Mirroring(wAddr & 0x80 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 32 KB.
void Map231_Init() {
    Board_Install(Map231_Init);
    MapperWrite = Map231_Write;
    Board_Prg32K(0);
}

}  // namespace ombrix
