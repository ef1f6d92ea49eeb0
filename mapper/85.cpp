// Board 85 (Konami VRC7): three 8 KB program registers, 1 KB pattern slots in 256 KB of board
// RAM and a scanline down-counter; registers decoded by address AND $F030.
#include "core/state.h"
#include "mapper/85.h"
#include "mapper/vrc.h"

namespace ombrix {

Map85_State Map85;

static constexpr StateField Map85_Fields[] = {
    STATE_MEMORY(Map85_State, Chr_Ram, "Map85_Chr_Ram"),
    STATE_VALUE(Map85_State, Regs, "Map85_Regs", 0, 1),
    STATE_VALUE(Map85_State, IRQ_Enable, "Map85_IRQ_Enable", 0, 1),
    STATE_VALUE(Map85_State, IRQ_Cnt, "Map85_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map85_State, IRQ_Latch, "Map85_IRQ_Latch", 0, 255),
};

// Slot s on board RAM page v (256 pages of 1 KB, so no page falls outside).
static void Map85_Chr(int slot, uint8_t byData) {
    PPUBANK[slot] = Map85_Chr_Ram + byData * 0x400u;
    Board_RefreshPatterns();
}

static void Map85_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF030) {
        case 0x8000: Board_Prg8K(0, byData); break;
        case 0x8010: Board_Prg8K(1, byData); break;
        case 0x9000: Board_Prg8K(2, byData); break;
        case 0x9010:
        case 0x9030:
        case 0xA000: Map85_Chr(0, byData); break;
        case 0xA010: Map85_Chr(1, byData); break;
        case 0xB000: Map85_Chr(2, byData); break;
        case 0xB010: Map85_Chr(3, byData); break;
        case 0xC000: Map85_Chr(4, byData); break;
        case 0xC010: Map85_Chr(5, byData); break;
        case 0xD000: Map85_Chr(6, byData); break;
        case 0xD010: Map85_Chr(7, byData); break;
        case 0xE000: Vrc_Mirroring(byData); break;
        case 0xE010: Map85_IRQ_Latch = static_cast<uint8_t>(~byData); break;
        case 0xF000:
            Map85_Regs = byData & 1;
            Map85_IRQ_Enable = (byData >> 1) & 1;
            Map85_IRQ_Cnt = Map85_IRQ_Latch;
            break;
        case 0xF010:
            Map85_IRQ_Enable = Map85_Regs;
            Map85_IRQ_Cnt = Map85_IRQ_Latch;
            break;
        default: break;
    }
}

// Down-counter: from 0 it requests once and stops; the complemented latch makes a value v
// request on the (256 - v)-th line.
static void Map85_HSync() {
    if (!Map85_IRQ_Enable) return;
    if (Map85_IRQ_Cnt == 0) {
        Map85_IRQ_Enable = 0;
        Board_RequestIrq();
    } else {
        --Map85_IRQ_Cnt;
    }
}

void Map85_Init() {
    Board_Install(Map85_Init);
    MapperWrite = Map85_Write;
    MapperHSync = Map85_HSync;
    Map85_Regs = Map85_IRQ_Enable = Map85_IRQ_Cnt = Map85_IRQ_Latch = 0;
    BOARD_STRUCT(Map85, Map85_Fields);
    Board_PrgFirstLast();
    for (int i = 0; i < 8; ++i) PPUBANK[i] = Map85_Chr_Ram;
    Board_RefreshPatterns();
    // Every slot is on board RAM, also on an image with pattern ROM: the game's writes must
    // reach it (they never reach the ROM), and its decoded copy is refreshed at frame start.
    byVramWriteEnable = 1;
}

}  // namespace ombrix
