// Board 189: board 4's registers at exact addresses with bank-select values $40-$47, and an
// outer 32 KB program register at $4100-$41FF.
#include "mapper/189.h"
#include "mapper/mmc3like.h"

namespace ombrix {

Map189_State Map189;

static constexpr StateField Map189_Fields[] = {
    STATE_VALUE(Map189_State, Regs, "Map189_Regs", 0, 255),
    STATE_VALUE(Map189_State, IRQ_Enable, "Map189_IRQ_Enable", 0, 1),
    STATE_VALUE(Map189_State, IRQ_Cnt, "Map189_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map189_State, IRQ_Latch, "Map189_IRQ_Latch", 0, 255),
};

// Bank data acts only for selects $40-$47; others (bit 6 clear) are ignored.
static void Map189_WriteBankData(uint8_t byData) {
    switch (Map189_Regs) {
        case 0x40: Board_Chr(0, 2, byData); break;
        case 0x41: Board_Chr(2, 2, byData); break;
        case 0x42:
        case 0x43:
        case 0x44:
        case 0x45: Board_Chr(4 + (Map189_Regs - 0x42), 1, byData); break;
        case 0x46: Board_Prg8K(2, byData); break;
        case 0x47: Board_Prg8K(1, byData); break;
        default: break;
    }
}

static void Map189_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Map189_Regs = byData; break;
        case 0x8001: Map189_WriteBankData(byData); break;
        case 0xC000: Map189_IRQ_Cnt = byData; break;
        case 0xC001: Map189_IRQ_Latch = byData; break;
        case 0xE000: Map189_IRQ_Enable = 0; break;
        case 0xE001: Map189_IRQ_Enable = 1; break;
        default: break;
    }
}

// $4100-$41FF: bits 4-5 of the value choose the 32 KB program bank.
static void Map189_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x4100 || wAddr > 0x41FF) return;
    Board_Prg32K((byData >> 2) & 0x0Cu);
}

static void Map189_HSync() { Mmc3like_Zero(Map189_IRQ_Enable, Map189_IRQ_Cnt, Map189_IRQ_Latch); }

void Map189_Init() {
    Board_Install(Map189_Init);
    MapperWrite = Map189_Write;
    MapperApu = Map189_Apu;
    MapperHSync = Map189_HSync;
    Map189_IRQ_Enable = Map189_IRQ_Cnt = Map189_IRQ_Latch = 0;
    BOARD_STRUCT(Map189, Map189_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
