// Board 61: a 32 KB bank, or a 16 KB bank shown twice, from the write's address.
#include "mapper/board.h"

namespace ombrix {

static void Map61_Write(uint16_t wAddr, uint8_t) {
    switch (wAddr & 0x30) {
        case 0x00:
        case 0x30: Board_Prg32K(4u * (wAddr & 0x0F)); break;
        default: {
            uint32_t k = ((wAddr & 0x0Fu) << 1) | ((wAddr >> 5) & 1u);
            Board_Prg8000(2u * k);
            Board_PrgC000(2u * k);
            break;
        }
    }
    Ombrix_Mirroring(wAddr & 0x80 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first and last 16 KB.
void Map61_Init() {
    Board_Install(Map61_Init);
    MapperWrite = Map61_Write;
    Board_PrgFirstLast();
}

}  // namespace ombrix
