// Board 75: three 8 KB program registers and two 4 KB pattern banks whose top bit sits apart.
#include "mapper/board.h"

namespace ombrix {

struct Map75_State {
    // 4 KB pattern bank numbers for $0000 and $1000: bit 4 from $9000, bits 0-3 from
    // $E000/$F000.
    uint8_t Regs[2];
};
static Map75_State Map75;
static uint8_t (&Map75_Regs)[2] = Map75.Regs;

static constexpr StateField Map75_Fields[] = {
    STATE_VALUE(Map75_State, Regs, "Map75_Regs", 0, 31),
};

// Half 0 is slots 0-3, half 1 slots 4-7. The bank number is not reduced: a bank beyond the
// image wraps inside it through the page function.
static void Map75_SetHalf(int half) { Board_Chr(4 * half, 4, 4u * Map75_Regs[half]); }

static void Map75_WriteLowBits(int half, uint8_t byData) {
    Map75_Regs[half] = static_cast<uint8_t>((byData & 0x0F) | (Map75_Regs[half] & 0x10));
    Map75_SetHalf(half);
}

// $9000: mirroring and the top bit of both pattern banks.
static void Map75_WriteControl(uint8_t byData) {
    Ombrix_Mirroring((byData & 1) ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
    Map75_Regs[0] = static_cast<uint8_t>(((byData & 2) << 3) | (Map75_Regs[0] & 0x0F));
    Map75_Regs[1] = static_cast<uint8_t>(((byData & 4) << 2) | (Map75_Regs[1] & 0x0F));
    Map75_SetHalf(0);
    Map75_SetHalf(1);
}

// The 8-bit program pages are v itself: below 256, so the wrap alone reduces them.
static void Map75_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0xA000: Board_Prg8K(1, byData); break;
        case 0xC000: Board_Prg8K(2, byData); break;
        case 0x9000: Map75_WriteControl(byData); break;
        case 0xE000: Map75_WriteLowBits(0, byData); break;
        case 0xF000: Map75_WriteLowBits(1, byData); break;
        default: break;
    }
}

void Map75_Init() {
    Board_Install(Map75_Init);
    MapperWrite = Map75_Write;
    // Power-on bank numbers; the pattern pages themselves start at the first 8 KB.
    Map75_Regs[0] = 0;
    Map75_Regs[1] = 1;
    BOARD_STRUCT(Map75, Map75_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
