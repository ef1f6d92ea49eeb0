// Board 227: program banks from the address, with an optional fixed 16 KB at $C000 taken from
// the start or the end of the selected 128 KB block.
#include "mapper/board.h"

namespace ombrix {

static void Map227_Write(uint16_t wAddr, uint8_t) {
    uint32_t b = ((wAddr >> 3) & 0x0Fu) | ((wAddr >> 4) & 0x10u);
    if (wAddr & 1) {
        Board_Prg32K(4u * b);
    } else {
        uint32_t p = wAddr & 4 ? 4u * b + 2u : 4u * b;
        Board_Prg8000(p);
        Board_PrgC000(p);
    }
    if (!(wAddr & 0x80)) {
        uint32_t d = ((wAddr >> 3) & 0x0Cu) | ((wAddr >> 4) & 0x10u);
        Board_PrgC000(wAddr & 0x200 ? 4u * d + 14u : 4u * d);
    }
    Ombrix_Mirroring(wAddr & 2 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the first 16 KB at both halves.
void Map227_Init() {
    Board_Install(Map227_Init);
    MapperWrite = Map227_Write;
    Board_Prg8000(0);
    Board_PrgC000(0);
}

}  // namespace ombrix
