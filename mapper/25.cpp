// Board 25 (Konami VRC): board 21's register model with A0 and A1 swapped, its own mirroring
// codes and a counter that starts on the acknowledge write.
#include "mapper/25.h"
#include "mapper/vrc.h"

namespace ombrix {

Map25_State Map25;

// Every $F003 write shifts a set bit 0 further up the state, so it reaches any byte.
static constexpr StateField Map25_Fields[] = {
    STATE_VALUE(Map25_State, VBank, "Map25_VBank", 0, 15),
    STATE_VALUE(Map25_State, Bank_Selector, "Map25_Bank_Selector", 0, 2),
    STATE_VALUE(Map25_State, IRQ_State, "Map25_IRQ_State", 0, 255),
    STATE_VALUE(Map25_State, IRQ_Count, "Map25_IRQ_Count", 0, 255),
    STATE_VALUE(Map25_State, IRQ_Latch, "Map25_IRQ_Latch", 0, 255),
};

static int Map25_LowIndex(int slot) { return 2 * slot - (slot & 1); }

void Map25_Sync_Vrom(int slot) {
    int j = Map25_LowIndex(slot);
    Board_Chr(slot, 1, Board_Mod(Map25_VBank[j + 2] * 16u + Map25_VBank[j], C1()));
}

// $B000-$EFFF: A1 picks the half, A0 the second slot, exact addresses only.
static void Map25_WriteHalf(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0x0FFC) != 0) return;
    int slot = 2 * ((wAddr >> 12) - 0xB) + (wAddr & 1);
    int j = Map25_LowIndex(slot) + ((wAddr & 2) ? 2 : 0);
    Map25_VBank[j] = byData & 0x0F;
    Map25_Sync_Vrom(slot);
}

// Mirroring code (value AND 3): vertical, horizontal, second page, first page.
static void Map25_Mirroring(uint8_t byData) {
    static const int kModes[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_B,
                                  MIRROR_SCREEN_A};
    Ombrix_Mirroring(kModes[byData & 3]);
}

static void Map25_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: Board_Prg8K(Map25_Bank_Selector ? 2 : 0, byData); return;
        case 0x9000: Map25_Mirroring(byData); return;
        case 0x9002: Map25_Bank_Selector = byData & 2; return;
        case 0xA000: Board_Prg8K(1, byData); return;
        case 0xF000:
        case 0xF001: Map25_IRQ_Latch = byData; return;
        case 0xF002:
            // Bit 0 clear stops, bit 1 arms (and wins); counting waits for the acknowledge.
            if ((byData & 1) == 0) Map25_IRQ_State = 0;
            if (byData & 2) Map25_IRQ_State = 1;
            Map25_IRQ_Count = Map25_IRQ_Latch;
            return;
        case 0xF003:
            Map25_IRQ_State = static_cast<uint8_t>((Map25_IRQ_State << 1) | (Map25_IRQ_State & 1));
            return;
        default: break;
    }
    if (wAddr >= 0xB000 && wAddr < 0xF000) Map25_WriteHalf(wAddr, byData);
}

static void Map25_HSync() {
    if ((Map25_IRQ_State & 2) == 0) return;
    if (++Map25_IRQ_Count == 0) {
        Board_RequestIrq();
        Map25_IRQ_Count = Map25_IRQ_Latch;
    }
}

void Map25_Init() {
    Board_Install(Map25_Init);
    MapperWrite = Map25_Write;
    MapperHSync = Map25_HSync;
    // The slots stay where the reset put them; the selector and the counter keep their values.
    for (uint8_t &half : Map25_VBank) half = 0;
    BOARD_STRUCT(Map25, Map25_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
