// Board 83: an outer bank register, 8 KB program windows, 1 KB or 2 KB pattern modes, a
// down-counting cycle timer, and a scratch register the game reads back in $5100-$51FF.
#include "mapper/83.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map83_State Map83;

namespace {
constexpr int kMirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                               MIRROR_SCREEN_B};
constexpr uint8_t kOuter = 0x30;        // outer-register bits shared by program and pattern
constexpr uint8_t kChrMode1K = 0x30;    // mode-register bits 4-5
constexpr uint32_t kModeWritable = 32;  // the mode register exists up to 32 pattern units
}  // namespace

static constexpr StateField Map83_Fields[] = {
    STATE_VALUE(Map83_State, Chr_Bank, "Map83_Chr_Bank", 0, kOuter * 16),
    STATE_VALUE(Map83_State, IRQ_Cnt, "Map83_IRQ_Cnt", 0, 0xFFFF),
    STATE_VALUE(Map83_State, Regs, "Map83_Regs", 0, 255),
    STATE_VALUE(Map83_State, IRQ_Enabled, "Map83_IRQ_Enabled", 0, 255),
};

static void Map83_Outer(uint8_t byData) {
    Map83_Regs[0] = byData;
    Map83_Chr_Bank = (byData & kOuter) * 16u;
    Board_Prg8000(2u * byData);
    Board_PrgC000(2u * ((byData & kOuter) | 0x0Fu));
}

// $8310-$8317: a 1 KB slot, or a 2 KB pair, XORed with the outer pattern offset.
static void Map83_Pattern(int reg, uint8_t byData) {
    uint32_t page = byData ^ Map83_Chr_Bank;
    uint8_t mode = Map83_Regs[1] & kChrMode1K;
    if (mode == kChrMode1K) {
        Board_SetChrSlot1K(reg, page);
    } else if (mode != 0) {
        int pair = reg < 2 ? reg * 2 : ((reg & 1) ? 6 : 4);
        Board_SetChrSlot1K(pair, 2u * page);
        Board_SetChrSlot1K(pair + 1, 2u * page + 1);
    }
    Board_RefreshPatterns();
}

static void Map83_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x8310 && wAddr <= 0x8317) {
        Map83_Pattern(wAddr - 0x8310, byData);
        return;
    }
    switch (wAddr) {
        case 0x8000:
        case 0xB000:
        case 0xB0FF:
        case 0xB1FF: Map83_Outer(byData); break;
        case 0x8100:
            if (C8() <= kModeWritable) Map83_Regs[1] = byData;
            Ombrix_Mirroring(kMirroring[byData & 3]);
            break;
        case 0x8200: Timer_SetByte(Map83_IRQ_Cnt, 0, byData); break;
        case 0x8201:
            Timer_SetByte(Map83_IRQ_Cnt, 1, byData);
            Map83_IRQ_Enabled = byData;
            break;
        case 0x8300:
        case 0x8301:
        case 0x8302: Board_Prg8K(wAddr & 3, byData); break;
        case 0x8318: Board_Prg8000(2u * (byData | (Map83_Regs[0] & kOuter))); break;
        default: break;
    }
}

static void Map83_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x5101 && wAddr <= 0x5103) Map83_Regs[2] = byData;
}

static uint8_t Map83_ReadApu(uint16_t wAddr) {
    if ((wAddr & 0x5100) == 0x5100) return Map83_Regs[2];
    return static_cast<uint8_t>(wAddr >> 8);
}

// 114 cycles a line down; the line that cannot take a whole step asks and stops the timer,
// leaving the count as it is.
static void Map83_HSync() {
    if (!Map83_IRQ_Enabled) return;
    if (Timer_CountDown(Map83_IRQ_Cnt, 114u)) {
        Map83_IRQ_Enabled = 0;
        Board_RequestIrq();
    }
}

void Map83_Init() {
    Board_Install(Map83_Init);
    MapperWrite = Map83_Write;
    MapperApu = Map83_Apu;
    MapperReadApu = Map83_ReadApu;
    MapperHSync = Map83_HSync;
    Map83_Regs[0] = Map83_Regs[1] = Map83_Regs[2] = 0;
    Map83_Chr_Bank = 0;
    Map83_IRQ_Cnt = 0;
    Map83_IRQ_Enabled = 0;
    BOARD_STRUCT(Map83, Map83_Fields);
    Board_Prg8000(0);
    if (P8() < 32) {
        Board_PrgLast8K(2, 1);
        Board_PrgLast8K(3, 0);
    } else {
        Board_PrgC000(30);
        Map83_Regs[1] = kChrMode1K;
    }
    Board_ChrPowerOn();
}

}  // namespace ombrix
