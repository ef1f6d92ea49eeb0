// Board 105: four 5-bit registers loaded one bit per write, 32 KB or 16 KB banks out of two
// 128 KB halves once its two-write start-up has passed, and a timer counted once per frame.
#include "mapper/105.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map105_State Map105;

// The bit count bounds the shift that places the next bit.
static constexpr StateField Map105_Fields[] = {
    STATE_VALUE(Map105_State, IRQ_Counter, "Map105_IRQ_Counter", 0, 0xFFFFFFFF),
    STATE_VALUE(Map105_State, Reg, "Map105_Reg", 0, 0x1F),
    STATE_VALUE(Map105_State, Bits, "Map105_Bits", 0, 0x1F),
    STATE_VALUE(Map105_State, Write_Count, "Map105_Write_Count", 0, 4),
    STATE_VALUE(Map105_State, Init_State, "Map105_Init_State", 0, 2),
    STATE_VALUE(Map105_State, IRQ_Enable, "Map105_IRQ_Enable", 0, 1),
};

namespace {
// Register 0 bits 0-1 to mirroring mode.
constexpr int kMirroring[4] = {MIRROR_SCREEN_B, MIRROR_SCREEN_A, MIRROR_VERTICAL,
                               MIRROR_HORIZONTAL};
constexpr uint32_t kSecondHalf = 16;  // first page of the second 128 KB
}  // namespace

static void Map105_Shift(int r, uint8_t byData) {
    if (byData & 0x80) {
        Map105_Bits = 0;
        Map105_Write_Count = 0;
        if (r == 0) Map105_Reg[0] |= 0x0C;
        return;
    }
    Map105_Bits = static_cast<uint8_t>(Map105_Bits | ((byData & 1) << Map105_Write_Count));
    if (++Map105_Write_Count == 5) {
        Map105_Reg[r] = Map105_Bits & 0x1F;
        Map105_Bits = 0;
        Map105_Write_Count = 0;
    }
}

static void Map105_SetBanks() {
    const uint8_t *reg = Map105_Reg;
    if (!(reg[1] & 0x08)) {
        Board_Prg32K((reg[1] & 6u) * 2u);
    } else if (!(reg[0] & 0x08)) {
        Board_Prg32K(kSecondHalf + (reg[3] & 6u) * 2u);
    } else if (!(reg[0] & 0x04)) {
        Board_Prg8000(kSecondHalf);
        Board_PrgC000(kSecondHalf + (reg[3] & 7u) * 2u);
    } else {
        Board_Prg8000(kSecondHalf + (reg[3] & 7u) * 2u);
        Board_PrgC000(30);
    }
    // Register 1 bit 4 holds the timer at 0; clearing it lets the timer run.
    if (reg[1] & 0x10) {
        Map105_IRQ_Enable = 0;
        Map105_IRQ_Counter = 0;
    } else {
        Map105_IRQ_Enable = 1;
    }
}

static void Map105_Write(uint16_t wAddr, uint8_t byData) {
    Map105_Shift((wAddr >> 13) & 3, byData);
    Ombrix_Mirroring(kMirroring[Map105_Reg[0] & 3]);
    // The first two writes after reset change no bank; every one after applies them, whatever
    // it carries.
    if (Map105_Init_State < 2)
        ++Map105_Init_State;
    else
        Map105_SetBanks();
}

// Once per frame, on line 0. The counter is unsigned and wraps (after some 40 minutes of
// enabled play), so a run of any length stays defined and the masked test keeps its rhythm.
static void Map105_HSync() {
    if (PPU_Scanline != 0) return;
    if (Map105_IRQ_Enable) Map105_IRQ_Counter += MAP105_IRQ_STEP;
    if ((Map105_IRQ_Counter & MAP105_IRQ_MASK) == MAP105_IRQ_MASK) Board_RequestIrq();
}

void Map105_Init() {
    Board_Install(Map105_Init);
    MapperWrite = Map105_Write;
    MapperHSync = Map105_HSync;
    Map105_Reg[0] = 0x0C;
    Map105_Reg[1] = Map105_Reg[2] = 0;
    Map105_Reg[3] = 0x10;
    Map105_Bits = Map105_Write_Count = Map105_Init_State = 0;
    Map105_IRQ_Enable = 0;
    Map105_IRQ_Counter = 0;
    BOARD_STRUCT(Map105, Map105_Fields);
    Board_Prg32K(0);
}

}  // namespace ombrix
