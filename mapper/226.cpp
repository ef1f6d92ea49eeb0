// Board 226: two value registers, chosen by the address's lowest bit, make one program bank.
#include "mapper/board.h"

namespace ombrix {

struct Map226_State {
    uint8_t Reg[2];  // last value written to an even address, to an odd address
};
static Map226_State Map226;
static auto &Map226_Reg = Map226.Reg;

static constexpr StateField Map226_Fields[] = {
    STATE_VALUE(Map226_State, Reg, "Map226_Reg", 0, 255),
};

static void Map226_Write(uint16_t wAddr, uint8_t byData) {
    Map226_Reg[wAddr & 1] = byData;
    uint8_t r0 = Map226_Reg[0];
    Ombrix_Mirroring(r0 & 0x40 ? MIRROR_VERTICAL : MIRROR_HORIZONTAL);
    uint32_t b = ((r0 >> 3) & 0x10u) | ((r0 >> 1) & 0x0Fu) | ((Map226_Reg[1] & 1u) << 5);
    if (r0 & 0x20) {
        uint32_t p = r0 & 1 ? 4u * b + 2u : 4u * b;
        Board_Prg8000(p);
        Board_PrgC000(p);
    } else {
        Board_Prg32K(4u * b);
    }
}

// Needs a loaded image; registers 0, the first 32 KB.
void Map226_Init() {
    Board_Install(Map226_Init);
    MapperWrite = Map226_Write;
    Map226_Reg[0] = Map226_Reg[1] = 0;
    BOARD_STRUCT(Map226, Map226_Fields);
    Board_Prg32K(0);
}

}  // namespace ombrix
