// Board 236: outer bank bits from $8000-$BFFF addresses, inner bits and a layout mode from
// $C000-$FFFF addresses.
#include "mapper/board.h"

namespace ombrix {

struct Map236_State {
    uint8_t Bank;  // 16 KB bank (six bits), with the bits the mode forces on
    uint8_t Mode;  // A & $30 of the last $C000-$FFFF write
};
static Map236_State Map236;
static uint8_t &Map236_Bank = Map236.Bank;
static uint8_t &Map236_Mode = Map236.Mode;

static constexpr StateField Map236_Fields[] = {
    STATE_VALUE(Map236_State, Bank, "Map236_Bank", 0, 0x3F),
    STATE_VALUE(Map236_State, Mode, "Map236_Mode", 0, 0x30),
};

static void Map236_Write(uint16_t wAddr, uint8_t) {
    if (wAddr < 0xC000) {
        Map236_Bank = static_cast<uint8_t>(((wAddr << 4) & 0x30) | (Map236_Bank & 7));
    } else {
        Map236_Mode = wAddr & 0x30;
        Map236_Bank = static_cast<uint8_t>((wAddr & 7) | (Map236_Bank & 0x30));
    }
    Ombrix_Mirroring(wAddr & 0x20 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
    // The bits OR-ed in here stay in the bank register for later writes.
    switch (Map236_Mode) {
        case 0x00:
        case 0x10:
            Map236_Bank |= Map236_Mode == 0x00 ? 0x08 : 0x37;
            Board_Prg8000(2u * Map236_Bank);
            Board_PrgC000(2u * (Map236_Bank | 7u));
            break;
        case 0x20:
            Board_Prg32K(2u * ((Map236_Bank & 0xFEu) | 8u));
            Map236_Bank |= 0x08;
            break;
        default:
            Map236_Bank |= 0x08;
            Board_Prg8000(2u * Map236_Bank);
            Board_PrgC000(2u * Map236_Bank);
            break;
    }
}

// Needs a loaded image; registers 0, the first and last 16 KB.
void Map236_Init() {
    Board_Install(Map236_Init);
    MapperWrite = Map236_Write;
    Map236_Bank = 0;
    Map236_Mode = 0;
    BOARD_STRUCT(Map236, Map236_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
