// Board 67: a 16 KB program bank, 2 KB pattern banks, mirroring, and a down-counter of
// visible rendered lines that reloads from its latch when it reaches $F6.
#include "mapper/67.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map67_State Map67;

namespace {
constexpr int kMirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                               MIRROR_SCREEN_B};
constexpr uint8_t kExpired = 0xF6;
}  // namespace

static constexpr StateField Map67_Fields[] = {
    STATE_VALUE(Map67_State, IRQ_Enable, "Map67_IRQ_Enable", 0, 0x10),
    STATE_VALUE(Map67_State, IRQ_Cnt, "Map67_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map67_State, IRQ_Latch, "Map67_IRQ_Latch", 0, 255),
};

static void Map67_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF800) {
        case 0x8800:
        case 0x9800:
        case 0xA800:
        case 0xB800: {
            int first = ((wAddr >> 12) - 8) * 2;
            Board_Chr(first, 2, Board_Mod8((byData & 0x7Fu) * 2u, C1()));
            break;
        }
        case 0xC800:
            // Two writes in a row load the counter with the first.
            Map67_IRQ_Cnt = Map67_IRQ_Latch;
            Map67_IRQ_Latch = byData;
            break;
        case 0xD800: Map67_IRQ_Enable = byData & 0x10; break;
        case 0xE800: Ombrix_Mirroring(kMirroring[byData & 3]); break;
        case 0xF800: Board_Prg8000(Board_Mod8((byData & 0x7Fu) * 2u, P8())); break;
        default: break;
    }
}

// Counted lines only: down by one modulo 256; arriving at $F6 reloads and asks.
static void Map67_HSync() {
    if (!Map67_IRQ_Enable || !Board_CountedLine()) return;
    if (--Map67_IRQ_Cnt == kExpired) {
        Map67_IRQ_Cnt = Map67_IRQ_Latch;
        Board_RequestIrq();
    }
}

void Map67_Init() {
    Board_Install(Map67_Init);
    MapperWrite = Map67_Write;
    MapperHSync = Map67_HSync;
    Map67_IRQ_Enable = Map67_IRQ_Cnt = Map67_IRQ_Latch = 0;
    BOARD_STRUCT(Map67, Map67_Fields);
    Board_PrgFirstLast();
    // Slots 4-7 start on the last 4 KB of pattern ROM; pattern RAM stays as the reset left it.
    if (C1() != 0) {
        for (int i = 0; i < 4; ++i) Board_SetChrSlot1K(i, static_cast<uint32_t>(i));
        for (int i = 0; i < 4; ++i) Board_SetChrSlot1K(4 + i, C1() - 4 + static_cast<uint32_t>(i));
    }
    Board_RefreshPatterns();
}

}  // namespace ombrix
