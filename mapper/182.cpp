// Board 182: board 4's bank registers at scrambled addresses and targets, with a one-shot
// scanline counter; registers decoded by address AND $F003.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map182_State {
    uint8_t Regs;        // bank select: the target of the next bank-data write
    uint8_t IRQ_Enable;  // nonzero: the one-shot counter runs (armed with the count)
    uint8_t IRQ_Cnt;     // lines left until the request
};
static Map182_State Map182;
static uint8_t &Map182_Regs = Map182.Regs;
static uint8_t &Map182_IRQ_Enable = Map182.IRQ_Enable;
static uint8_t &Map182_IRQ_Cnt = Map182.IRQ_Cnt;

static constexpr StateField Map182_Fields[] = {
    STATE_VALUE(Map182_State, Regs, "Map182_Regs", 0, 7),
    STATE_VALUE(Map182_State, IRQ_Enable, "Map182_IRQ_Enable", 0, 255),
    STATE_VALUE(Map182_State, IRQ_Cnt, "Map182_IRQ_Cnt", 0, 255),
};

static void Map182_WriteBankData(uint8_t byData) {
    switch (Map182_Regs) {
        case 0: Board_Chr(0, 2, byData & 0xFEu); break;
        case 1: Board_Chr(5, 1, byData); break;
        case 2: Board_Chr(2, 2, byData & 0xFEu); break;
        case 3: Board_Chr(7, 1, byData); break;
        case 4: Board_Prg8K(0, byData); break;
        case 5: Board_Prg8K(1, byData); break;
        case 6: Board_Chr(4, 1, byData); break;
        default: Board_Chr(6, 1, byData); break;
    }
}

static void Map182_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF003) {
        case 0x8001: Ombrix_Mirroring((byData & 1) ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0xA000: Map182_Regs = byData & 7; break;
        case 0xC000: Map182_WriteBankData(byData); break;
        case 0xE003:
            // One write arms the counter with its line count.
            Map182_IRQ_Enable = Map182_IRQ_Cnt = byData;
            break;
        default: break;
    }
}

static void Map182_HSync() { Mmc3like_OneShot(Map182_IRQ_Enable, Map182_IRQ_Cnt); }

void Map182_Init() {
    Board_Install(Map182_Init);
    MapperWrite = Map182_Write;
    MapperHSync = Map182_HSync;
    Map182_Regs = 0;
    Map182_IRQ_Enable = Map182_IRQ_Cnt = 0;
    BOARD_STRUCT(Map182, Map182_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
