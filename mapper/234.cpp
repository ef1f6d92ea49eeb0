// Board 234: an outer register that takes one write per reset and an inner register, both
// decoded high in the last ROM page.
#include "mapper/board.h"

namespace ombrix {

struct Map234_State {
    uint8_t Reg[2];  // [0] outer register (locked once non-zero), [1] inner register
};
static Map234_State Map234;
static auto &Map234_Reg = Map234.Reg;

static constexpr StateField Map234_Fields[] = {
    STATE_VALUE(Map234_State, Reg, "Map234_Reg", 0, 255),
};

static void Map234_Set_Banks() {
    uint8_t outer = Map234_Reg[0], inner = Map234_Reg[1];
    Ombrix_Mirroring(outer & 0x80 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
    uint32_t prg, chr;
    if (outer & 0x40) {
        // Inner bank bits replace the outer bank's lowest bit.
        prg = (outer & 0x0Eu) | (inner & 1u);
        chr = ((outer & 0x0Eu) << 2) | ((inner >> 4) & 7u);
    } else {
        prg = outer & 0x0Fu;
        chr = ((outer & 0x0Fu) << 2) | ((inner >> 4) & 3u);
    }
    Board_Prg32K(4u * prg);
    Board_Chr(0, 8, 8u * chr);
}

static void Map234_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0xFF80 && wAddr <= 0xFF9F) {
        if (Map234_Reg[0] != 0) return;
        Map234_Reg[0] = byData;
        Map234_Set_Banks();
    } else if (wAddr >= 0xFFE8 && wAddr <= 0xFFF7) {
        Map234_Reg[1] = byData;
        Map234_Set_Banks();
    }
}

// Needs a loaded image; registers 0 (the outer one unlocked), the first 32 KB.
void Map234_Init() {
    Board_Install(Map234_Init);
    MapperWrite = Map234_Write;
    Map234_Reg[0] = Map234_Reg[1] = 0;
    BOARD_STRUCT(Map234, Map234_Fields);
    Board_Prg32K(0);
}

}  // namespace ombrix
