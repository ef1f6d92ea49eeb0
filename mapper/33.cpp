// Board 33: 8 KB program windows, 2 KB and 1 KB pattern banks and mirroring. Its counter
// registers are kept, but the board asks for no interrupt: its sibling with a working
// counter is board 48.
#include "mapper/33.h"
#include "mapper/board.h"

namespace ombrix {

Map33_State Map33;

// The 2 KB pairs record 2 x (v AND $7F) and its successor; the 1 KB slots v itself.
static constexpr StateField Map33_Fields[] = {
    STATE_VALUE(Map33_State, Regs, "Map33_Regs", 0, 255),
    STATE_VALUE(Map33_State, IRQ_Enable, "Map33_IRQ_Enable", 0, 255),
    STATE_VALUE(Map33_State, IRQ_Cnt, "Map33_IRQ_Cnt", 0, 255),
};

static void Map33_Slot(int slot, uint8_t page) {
    Map33_Regs[slot] = page;
    Board_SetChrSlot1K(slot, page);
}

static void Map33_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000:
        case 0x8001: Board_Prg8K(wAddr & 1, Board_Mod8(byData, P8())); break;
        case 0x8002:
        case 0x8003: {
            int first = (wAddr & 1) * 2;
            uint8_t page = static_cast<uint8_t>((byData & 0x7F) * 2);
            Map33_Slot(first, page);
            Map33_Slot(first + 1, static_cast<uint8_t>(page + 1));
            Board_RefreshPatterns();
            break;
        }
        case 0xA000:
        case 0xA001:
        case 0xA002:
        case 0xA003:
            Map33_Slot(4 + (wAddr & 3), byData);
            Board_RefreshPatterns();
            break;
        case 0xC000: Map33_IRQ_Cnt = byData; break;
        case 0xC001:
        case 0xC002:
        case 0xE001:
        case 0xE002: Map33_IRQ_Enable = byData == Map33_IRQ_Cnt ? 0xFF : byData; break;
        case 0xE000: Ombrix_Mirroring(byData & 0x40 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        default: break;
    }
}

void Map33_Init() {
    Board_Install(Map33_Init);
    MapperWrite = Map33_Write;
    Map33_IRQ_Enable = Map33_IRQ_Cnt = 0;
    BOARD_STRUCT(Map33, Map33_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
