// Board 245: board 4's program registers with an outer 512 KB bit, pattern memory not switched,
// registers decoded by address AND $F7FF and a counter that counts line 0 twice.
#include "mapper/mmc3like.h"

namespace ombrix {

uint8_t Map245_Reg[8];  // 0 bank select, 3 the outer program bit ($00 or $40)
uint8_t Map245_Prg0, Map245_Prg1;
uint8_t Map245_IRQ_Enable;
uint8_t Map245_IRQ_Counter;
uint8_t Map245_IRQ_Latch;
uint8_t Map245_IRQ_Request;

// Every bank-data write: the two switchable windows inside the outer half.
static void Map245_Set_CPU_Banks() {
    Board_Prg8K(0, Map245_Reg[3] | Map245_Prg0);
    Board_Prg8K(1, Map245_Reg[3] | Map245_Prg1);
}

static void Map245_WriteBankData(uint8_t byData) {
    switch (Map245_Reg[0]) {
        case 0:
            // Bit 1 of the value is the outer bit; the fixed windows follow it at once.
            Map245_Reg[3] = (byData << 5) & 0x40;
            Board_Prg8K(3, Map245_Reg[3] | 0x3Fu);
            Board_Prg8K(2, Map245_Reg[3] | 0x3Eu);
            break;
        case 6: Map245_Prg0 = byData; break;
        case 7: Map245_Prg1 = byData; break;
        default: break;
    }
    Map245_Set_CPU_Banks();
}

static void Map245_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = wAddr & 0xF7FF;
    switch (key) {
        case 0x8000: Map245_Reg[0] = byData; return;
        case 0x8001:
            Map245_Reg[1] = byData;
            Map245_WriteBankData(byData);
            return;
        case 0xA000:
            Map245_Reg[2] = byData;
            Mmc3like_WriteMirroring(byData);
            return;
        case 0xC000: Map245_IRQ_Counter = byData; break;
        case 0xC001: Map245_IRQ_Latch = byData; break;
        case 0xE000: Map245_IRQ_Enable = 0; break;
        case 0xE001: Map245_IRQ_Enable = 1; break;
        default: return;
    }
    // Any counter register write withdraws the held request.
    Map245_Reg[Mmc3like_RecordIndex(key)] = byData;
    Map245_IRQ_Request = 0;
}

static void Map245_HSync() {
    Mmc3like_LineZero(Map245_IRQ_Enable, Map245_IRQ_Counter, Map245_IRQ_Latch, Map245_IRQ_Request);
}

void Map245_Init() {
    Board_Install(Map245_Init);
    MapperWrite = Map245_Write;
    MapperHSync = Map245_HSync;
    for (uint8_t &reg : Map245_Reg) reg = 0;
    Map245_Prg0 = 0;
    Map245_Prg1 = 1;
    Map245_IRQ_Enable = Map245_IRQ_Counter = Map245_IRQ_Latch = Map245_IRQ_Request = 0;
    BOARD_STATE(Map245_Reg);
    BOARD_STATE(Map245_Prg0);
    BOARD_STATE(Map245_Prg1);
    BOARD_STATE(Map245_IRQ_Enable);
    BOARD_STATE(Map245_IRQ_Counter);
    BOARD_STATE(Map245_IRQ_Latch);
    BOARD_STATE(Map245_IRQ_Request);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
