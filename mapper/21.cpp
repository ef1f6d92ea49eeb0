// Board 21 (Konami VRC): 8 KB program registers, 1 KB pattern registers in 4-bit halves, a
// scanline up-counter; registers decoded by address AND $F00F.
#include "mapper/vrc.h"

namespace ombrix {

struct Map21_State {
    uint8_t Regs[10];  // 0-7 pattern page of each slot, 8 program swap (bit 1), 9 unused
    Vrc_Counter Irq;   // the scanline counter
};
static Map21_State Map21;
static uint8_t (&Map21_Regs)[10] = Map21.Regs;

// The pattern pages are two 4-bit halves and $9002 keeps the whole value.
static constexpr StateField Map21_Fields[] = {
    STATE_VALUE(Map21_State, Regs, "Map21_Regs", 0, 255),
    STATE_VALUE(Map21_State, Irq.Enable, "Map21_IRQ_Enable", 0, 3),
    STATE_VALUE(Map21_State, Irq.Cnt, "Map21_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map21_State, Irq.Latch, "Map21_IRQ_Latch", 0, 255),
};

// $B000-$EFFF: two slots per 4 KB, A1 picks the half, A0 or A2 the second slot.
static Vrc_Half Map21_Half(uint16_t wKey) {
    int slot = 2 * ((wKey >> 12) - 0xB);
    switch (wKey & 0x000F) {
        case 0x0: return {slot, false};
        case 0x2: return {slot, true};
        case 0x1:
        case 0x4: return {slot + 1, false};
        case 0x3:
        case 0x6: return {slot + 1, true};
        default: return {-1, false};
    }
}

static void Map21_WriteLatch(uint16_t wKey, uint8_t byData) {
    switch (wKey) {
        case 0xF000: Vrc_SetLow(Map21.Irq.Latch, byData); break;
        case 0xF002: Vrc_SetHigh(Map21.Irq.Latch, byData); break;
        case 0xF003: Vrc_Acknowledge(Map21.Irq); break;
        case 0xF004: Vrc_Control(Map21.Irq, byData); break;
        default: break;
    }
}

static void Map21_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = wAddr & 0xF00F;
    switch (key) {
        case 0x8000:
            // The swap moves only this register's window; nothing else is remapped.
            Board_Prg8K((Map21_Regs[8] & 2) ? 2 : 0, byData);
            return;
        case 0x9000: Vrc_Mirroring(byData); return;
        case 0x9002: Map21_Regs[8] = byData; return;
        case 0xA000: Board_Prg8K(1, byData); return;
        default: break;
    }
    if (key >= 0xF000) {
        Map21_WriteLatch(key, byData);
        return;
    }
    if (key < 0xB000) return;
    Vrc_Half half = Map21_Half(key);
    if (half.slot < 0) return;
    uint8_t &reg = Map21_Regs[half.slot];
    if (half.high)
        Vrc_SetHigh(reg, byData);
    else
        Vrc_SetLow(reg, byData);
    Vrc_Chr(half.slot, reg);
}

static void Map21_HSync() { Vrc_UpCount(Map21.Irq, true); }

void Map21_Init() {
    Board_Install(Map21_Init);
    MapperWrite = Map21_Write;
    MapperHSync = Map21_HSync;
    // The registers start on pages 0-7, but the slots stay where the reset put them.
    for (int i = 0; i < 8; ++i) Map21_Regs[i] = static_cast<uint8_t>(i);
    Map21_Regs[8] = Map21_Regs[9] = 0;
    Map21.Irq = {};
    BOARD_STRUCT(Map21, Map21_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
