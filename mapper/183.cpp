// Board 183: 8 KB program windows, 1 KB pattern slots written as 4-bit halves, mirroring, a
// return to the power-on banks, and a down-counting cycle timer that keeps asking.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

struct Map183_State {
    int32_t IRQ_Counter;  // the down-counting timer, written a byte at a time at $F000/$F004
    uint8_t Reg[8];       // the pattern page of each slot
    uint8_t IRQ_Enable;   // the whole $F008 value; bit 1 runs the timer
    uint8_t Pad[3];       // unused: no hidden padding
};
static Map183_State Map183;
static int32_t &Map183_IRQ_Counter = Map183.IRQ_Counter;
static auto &Map183_Reg = Map183.Reg;
static uint8_t &Map183_IRQ_Enable = Map183.IRQ_Enable;

static constexpr StateField Map183_Fields[] = {
    STATE_VALUE(Map183_State, IRQ_Counter, "Map183_IRQ_Counter", 0, 0xFFFF),
    STATE_VALUE(Map183_State, Reg, "Map183_Reg", 0, 255),
    STATE_VALUE(Map183_State, IRQ_Enable, "Map183_IRQ_Enable", 0, 255),
    STATE_VALUE(Map183_State, Pad, "Map183_Pad", 0, 0),
};

static void Map183_PowerOnBanks() {
    for (int i = 0; i < 8; ++i) Map183_Reg[i] = static_cast<uint8_t>(i);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

// Slot k: low half at $B000 + $1000 x (k >> 1) + 8 x (k AND 1), high half 4 above.
static bool Map183_PatternHalf(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0xB000 || wAddr > 0xEFFF || (wAddr & 0x0FF3) != 0) return false;
    int k = ((wAddr - 0xB000) >> 12) * 2 + ((wAddr >> 3) & 1);
    Timer_SetNibble(Map183_Reg[k], (wAddr >> 2) & 1, byData);
    Board_Chr(k, 1, Map183_Reg[k]);
    return true;
}

static void Map183_Write(uint16_t wAddr, uint8_t byData) {
    if (Map183_PatternHalf(wAddr, byData)) return;
    switch (wAddr) {
        case 0x8800: Board_Prg8K(0, byData); break;
        case 0xA800: Board_Prg8K(1, byData); break;
        case 0xA000: Board_Prg8K(2, byData); break;
        case 0x9800:
            switch (byData) {
                case 0: Ombrix_Mirroring(MIRROR_VERTICAL); break;
                case 1: Ombrix_Mirroring(MIRROR_HORIZONTAL); break;
                case 2: Ombrix_Mirroring(MIRROR_SCREEN_B); break;
                case 3: Ombrix_Mirroring(MIRROR_SCREEN_A); break;
                default: break;
            }
            break;
        case 0x9008:
            if (byData == 1) Map183_PowerOnBanks();
            break;
        case 0xF000: Timer_SetByte(Map183_IRQ_Counter, 0, byData); break;
        case 0xF004: Timer_SetByte(Map183_IRQ_Counter, 1, byData); break;
        case 0xF008: Map183_IRQ_Enable = byData; break;
        default: break;
    }
}

// 113 cycles a line down, compared signed; once run out it stays at 0 and asks on every line.
static void Map183_HSync() {
    if (!(Map183_IRQ_Enable & 2)) return;
    if (Timer_CountDown<int32_t>(Map183_IRQ_Counter, 113)) {
        Board_RequestIrq();
        Map183_IRQ_Counter = 0;
    }
}

void Map183_Init() {
    Board_Install(Map183_Init);
    MapperWrite = Map183_Write;
    MapperHSync = Map183_HSync;
    Map183_IRQ_Enable = 0;
    Map183_IRQ_Counter = 0;
    BOARD_STRUCT(Map183, Map183_Fields);
    Map183_PowerOnBanks();
}

}  // namespace ombrix
