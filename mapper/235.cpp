// Board 235: an address latch choosing ROM chip, 32 KB or 16 KB bank and mirroring; the
// sockets left empty on the smaller images read as $FF.
#include "mapper/235.h"
#include <cstring>
#include "mapper/board.h"

namespace ombrix {

Map235_State Map235;

static constexpr StateField Map235_Fields[] = {
    STATE_MEMORY(Map235_State, DRAM, "DRAM"),
};

// The 32 KB bank of chip `chip`, or -1 when the image's size leaves that socket empty.
static int32_t Map235_Bank(uint32_t wAddr, uint32_t chip) {
    int32_t b5 = static_cast<int32_t>(wAddr & 0x1F);
    switch (P16()) {
        case 64: return chip == 0 ? b5 : -1;
        case 128: return chip == 0 ? b5 : chip == 2 ? b5 | 0x20 : -1;
        case 192: return chip == 0 ? b5 : chip == 2 ? b5 | 0x20 : chip == 3 ? b5 | 0x40 : -1;
        default: return static_cast<int32_t>((wAddr >> 3) & 0x60) | b5;
    }
}

static void Map235_Write(uint16_t wAddr, uint8_t) {
    int32_t n = Map235_Bank(wAddr, (wAddr >> 8) & 3);
    if (n < 0) {
        ROMBANK0 = ROMBANK1 = ROMBANK2 = ROMBANK3 = DRAM;
    } else if (wAddr & 0x800) {
        uint32_t p = 4u * static_cast<uint32_t>(n) + (wAddr & 0x1000 ? 2u : 0u);
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(4u * static_cast<uint32_t>(n));
    }
    if (wAddr & 0x400)
        Ombrix_Mirroring(MIRROR_SCREEN_A);
    else
        Ombrix_Mirroring(wAddr & 0x2000 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// Needs a loaded image; the empty-socket page filled with $FF, the first 32 KB.
void Map235_Init() {
    Board_Install(Map235_Init);
    MapperWrite = Map235_Write;
    std::memset(DRAM, 0xFF, 0x2000);
    BOARD_STRUCT(Map235, Map235_Fields);
    Board_Prg32K(0);
}

}  // namespace ombrix
