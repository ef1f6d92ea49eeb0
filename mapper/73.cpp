// Board 73 (Konami VRC3): a 16 KB program register and a 16-bit counter advanced by CPU cycles.
#include "mapper/vrc.h"

namespace ombrix {

struct Map73_State {
    uint32_t IRQ_Cnt;    // the 16-bit count, up by 113 a line
    uint8_t IRQ_Enable;  // last $C000 value: bit 1 counts
    uint8_t Pad[3];      // unused: no hidden padding
};
static Map73_State Map73;
static uint8_t &Map73_IRQ_Enable = Map73.IRQ_Enable;
static uint32_t &Map73_IRQ_Cnt = Map73.IRQ_Cnt;

// A count past 16 bits is cut back on the line it passes 0xFFFF.
static constexpr StateField Map73_Fields[] = {
    STATE_VALUE(Map73_State, IRQ_Cnt, "Map73_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map73_State, IRQ_Enable, "Map73_IRQ_Enable", 0, 255),
    STATE_VALUE(Map73_State, Pad, "Map73_Pad", 0, 0),
};

// $8000, $9000, $A000, $B000 write the counter's four nibbles, lowest first.
static void Map73_WriteNibble(int nibble, uint8_t byData) {
    int shift = 4 * nibble;
    Map73_IRQ_Cnt = (Map73_IRQ_Cnt & ~(0xFu << shift)) | ((byData & 0x0Fu) << shift);
}

static void Map73_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Map73_WriteNibble(0, byData); break;
        case 0x9000: Map73_WriteNibble(1, byData); break;
        case 0xA000: Map73_WriteNibble(2, byData); break;
        case 0xB000: Map73_WriteNibble(3, byData); break;
        case 0xC000: Map73_IRQ_Enable = byData; break;
        case 0xF000: Board_Prg8000(Board_Mod8((byData & 0x7Fu) * 2, P8())); break;
        default: break;
    }
}

// One scanline is 113 CPU cycles; passing 0xFFFF requests once and stops the count.
static void Map73_HSync() {
    if ((Map73_IRQ_Enable & 2) == 0) return;
    Map73_IRQ_Cnt += 113;
    if (Map73_IRQ_Cnt > 0xFFFF) {
        Map73_IRQ_Cnt &= 0xFFFF;
        Map73_IRQ_Enable = 0;
        Board_RequestIrq();
    }
}

void Map73_Init() {
    Board_Install(Map73_Init);
    MapperWrite = Map73_Write;
    MapperHSync = Map73_HSync;
    Map73_IRQ_Enable = 0;
    Map73_IRQ_Cnt = 0;
    BOARD_STRUCT(Map73, Map73_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
