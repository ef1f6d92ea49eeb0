// Board 255: board 225's address latch with a second half of the image, and four 4-bit RAM
// cells at $5800-$5FFF.
#include "mapper/board.h"

namespace ombrix {

struct Map255_State {
    uint8_t Reg[4];  // the RAM cells at $5800-$5FFF (A & 3), 4 bits each
};
static Map255_State Map255;
static auto &Map255_Reg = Map255.Reg;

static constexpr StateField Map255_Fields[] = {
    STATE_VALUE(Map255_State, Reg, "Map255_Reg", 0, 15),
};

static void Map255_Write(uint16_t wAddr, uint8_t) {
    uint32_t h = (wAddr >> 14) & 1;
    uint32_t b = ((wAddr >> 7) & 0x1Fu) + 32u * h;
    if (wAddr & 0x1000) {
        uint32_t p = wAddr & 0x40 ? 4u * b + 2u : 4u * b;
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(4u * b);
    }
    Board_Chr(0, 8, 8u * (64u * h + (wAddr & 0x3Fu)));
    Ombrix_Mirroring(wAddr & 0x2000 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

static void Map255_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x5800) Map255_Reg[wAddr & 3] = byData & 0x0F;
}

static uint8_t Map255_ReadApu(uint16_t wAddr) {
    if (wAddr >= 0x5800) return Map255_Reg[wAddr & 3] & 0x0F;
    return static_cast<uint8_t>(wAddr >> 8);
}

// Needs a loaded image; cells 0, the first 32 KB, pattern pages 0-7, vertical mirroring.
void Map255_Init() {
    Board_Install(Map255_Init);
    MapperWrite = Map255_Write;
    MapperApu = Map255_Apu;
    MapperReadApu = Map255_ReadApu;
    for (uint8_t &r : Map255_Reg) r = 0;
    BOARD_STRUCT(Map255, Map255_Fields);
    Board_Prg32K(0);
    Board_ChrPowerOn();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
