// Board 23 (Konami VRC): board 21's registers at exact addresses, with A0-A3 wired otherwise.
#include "mapper/vrc.h"

namespace ombrix {

struct Map23_State {
    uint8_t Regs[9];  // 0-7 pattern page of each slot, 8 program swap (value AND 2)
    Vrc_Counter Irq;  // board 21's scanline counter
};
static Map23_State Map23;
static uint8_t (&Map23_Regs)[9] = Map23.Regs;

// The pattern pages are two 4-bit halves; the swap is 0 or 2.
static constexpr StateField Map23_Fields[] = {
    STATE_VALUE(Map23_State, Regs, "Map23_Regs", 0, 255),
    STATE_VALUE(Map23_State, Irq.Enable, "Map23_IRQ_Enable", 0, 3),
    STATE_VALUE(Map23_State, Irq.Cnt, "Map23_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map23_State, Irq.Latch, "Map23_IRQ_Latch", 0, 255),
};

// $B000-$EFFF: two slots per 4 KB at exact addresses only.
static Vrc_Half Map23_Half(uint16_t wAddr) {
    int slot = 2 * ((wAddr >> 12) - 0xB);
    switch (wAddr & 0x0FFF) {
        case 0x000: return {slot, false};
        case 0x001:
        case 0x004: return {slot, true};
        case 0x002:
        case 0x008: return {slot + 1, false};
        case 0x003:
        case 0x00C: return {slot + 1, true};
        default: return {-1, false};
    }
}

static void Map23_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000:
        case 0x8004:
        case 0x8008:
        case 0x800C: Board_Prg8K((Map23_Regs[8] & 2) ? 2 : 0, byData); return;
        case 0x9000: Vrc_Mirroring(byData); return;
        case 0x9008: Map23_Regs[8] = byData & 2; return;
        case 0xA000:
        case 0xA004:
        case 0xA008:
        case 0xA00C: Board_Prg8K(1, byData); return;
        case 0xF000: Vrc_SetLow(Map23.Irq.Latch, byData); return;
        case 0xF004: Vrc_SetHigh(Map23.Irq.Latch, byData); return;
        case 0xF008: Vrc_Control(Map23.Irq, byData); return;
        case 0xF00C: Vrc_Acknowledge(Map23.Irq); return;
        default: break;
    }
    if (wAddr < 0xB000 || wAddr >= 0xF000) return;
    Vrc_Half half = Map23_Half(wAddr);
    if (half.slot < 0) return;
    uint8_t &reg = Map23_Regs[half.slot];
    if (half.high)
        Vrc_SetHigh(reg, byData);
    else
        Vrc_SetLow(reg, byData);
    Vrc_Chr(half.slot, reg);
}

// Board 21's counter; a program that never writes $Fxxx never gets a request.
static void Map23_HSync() { Vrc_UpCount(Map23.Irq, true); }

void Map23_Init() {
    Board_Install(Map23_Init);
    MapperWrite = Map23_Write;
    MapperHSync = Map23_HSync;
    for (int i = 0; i < 8; ++i) Map23_Regs[i] = static_cast<uint8_t>(i);
    Map23_Regs[8] = 0;
    Map23.Irq = {};
    BOARD_STRUCT(Map23, Map23_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
