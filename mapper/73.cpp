// Board 73 (Konami VRC3): a 16 KB program register and a 16-bit counter advanced by CPU cycles.
#include "mapper/vrc.h"

namespace ombrix {

uint8_t Map73_IRQ_Enable;
uint32_t Map73_IRQ_Cnt;  // 16-bit count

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
        case 0xF000: Mapper_Prg8000(Mapper_Mod8((byData & 0x7Fu) * 2, P8())); break;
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
        IRQ_State = 0;
    }
}

void Map73_Init() {
    Board_Install(Map73_Init);
    MapperWrite = Map73_Write;
    MapperHSync = Map73_HSync;
    Map73_IRQ_Enable = 0;
    Map73_IRQ_Cnt = 0;
    BOARD_STATE(Map73_IRQ_Enable);
    BOARD_STATE(Map73_IRQ_Cnt);
    Mapper_PrgFirstLast();
}

}  // namespace ombrix
