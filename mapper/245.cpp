// Board 245: board 4's program registers with an outer 512 KB bit, pattern memory not switched,
// registers decoded by address AND $F7FF and a counter that counts line 0 twice.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map245_State {
    uint8_t Reg[8];      // last value of each register; [0] bank select, [3] outer bit ($00 or $40)
    uint8_t Prg0;        // program page at $8000 inside the outer half
    uint8_t Prg1;        // program page at $A000 inside the outer half
    uint8_t IRQ_Enable;  // 1: the counter counts and requests
    uint8_t IRQ_Counter;  // the line counter
    uint8_t IRQ_Latch;    // its reload value
    uint8_t IRQ_Request;  // 0xFF: the request held until a counter register write
};
static Map245_State Map245;
static auto &Map245_Reg = Map245.Reg;
static uint8_t &Map245_Prg0 = Map245.Prg0;
static uint8_t &Map245_Prg1 = Map245.Prg1;
static uint8_t &Map245_IRQ_Enable = Map245.IRQ_Enable;
static uint8_t &Map245_IRQ_Counter = Map245.IRQ_Counter;
static uint8_t &Map245_IRQ_Latch = Map245.IRQ_Latch;
static uint8_t &Map245_IRQ_Request = Map245.IRQ_Request;

static constexpr StateField Map245_Fields[] = {
    STATE_VALUE(Map245_State, Reg, "Map245_Reg", 0, 255),
    STATE_VALUE(Map245_State, Prg0, "Map245_Prg0", 0, 255),
    STATE_VALUE(Map245_State, Prg1, "Map245_Prg1", 0, 255),
    STATE_VALUE(Map245_State, IRQ_Enable, "Map245_IRQ_Enable", 0, 1),
    STATE_VALUE(Map245_State, IRQ_Counter, "Map245_IRQ_Counter", 0, 255),
    STATE_VALUE(Map245_State, IRQ_Latch, "Map245_IRQ_Latch", 0, 255),
    STATE_VALUE(Map245_State, IRQ_Request, "Map245_IRQ_Request", 0, 255),
};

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
    BOARD_STRUCT(Map245, Map245_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
