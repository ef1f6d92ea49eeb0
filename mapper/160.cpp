// Board 160: 8 KB program windows, 1 KB pattern slots that fixed lines replace by the
// refresh type a $9000 write chose, and an up-counter of every line.
#include "mapper/160.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map160_State Map160;

static constexpr StateField Map160_Fields[] = {
    STATE_VALUE(Map160_State, IRQ_Enable, "Map160_IRQ_Enable", 0, 255),
    STATE_VALUE(Map160_State, IRQ_Cnt, "Map160_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map160_State, IRQ_Latch, "Map160_IRQ_Latch", 0, 255),
    STATE_VALUE(Map160_State, Refresh_Type, "Map160_Refresh_Type", 0, 6),
};

// $9000 values that choose a refresh type (1-6); any other value gives type 0.
static uint8_t Map160_TypeOf(uint8_t byData) {
    switch (byData) {
        case 0x2B: return 1;
        case 0xA8: return 2;
        case 0x1F: return 3;
        case 0x7C: return 4;
        case 0x18: return 5;
        case 0x60: return 6;
        default: return 0;
    }
}

static void Map160_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x9000 && wAddr <= 0x9007) {
        if (wAddr == 0x9000) Map160_Refresh_Type = Map160_TypeOf(byData);
        if (wAddr == 0x9002 && Map160_Refresh_Type == 2 && byData != 0xE8) Map160_Refresh_Type = 0;
        Board_Chr(wAddr & 7, 1, byData);
        return;
    }
    switch (wAddr) {
        case 0x8000:
        case 0x8001:
        case 0x8002: Board_Prg8K(wAddr & 3, byData); break;
        case 0xC000: Map160_IRQ_Enable = Map160_IRQ_Cnt = Map160_IRQ_Latch; break;
        case 0xC001: Map160_IRQ_Latch = byData; break;
        case 0xC002: Map160_IRQ_Enable = 0; break;
        case 0xC003: Map160_IRQ_Cnt = byData; break;
        default: break;
    }
}

// Slots first .. first + 3 on the four pages given.
static void Map160_Four(int first, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Board_SetChrSlot1K(first, a);
    Board_SetChrSlot1K(first + 1, b);
    Board_SetChrSlot1K(first + 2, c);
    Board_SetChrSlot1K(first + 3, d);
}

static void Map160_Run(int first, uint32_t page) {
    Map160_Four(first, page, page + 1, page + 2, page + 3);
}

// The pattern pages the refresh type brings on the current line; false where it brings none.
static bool Map160_RefreshPages() {
    uint16_t line = PPU_Scanline;
    uint8_t type = Map160_Refresh_Type;
    if (line == 0 || line == 239) {
        switch (type) {
            case 1:
                Map160_Run(0, 0x58);
                Map160_Run(4, 0x58);
                return true;
            case 2:
                Map160_Run(0, 0x78);
                Map160_Run(4, 0x78);
                return true;
            case 3:
                Map160_Run(0, 0x7C);
                Map160_Run(4, 0x7C);
                return true;
            case 5:
                Map160_Run(0, 0x70);
                Map160_Run(4, 0x74);
                return true;
            case 6:
                Map160_Run(0, 0x5C);
                Map160_Run(4, 0x7C);
                return true;
            default: return false;
        }
    }
    if (line == 64 && type == 4) {
        Map160_Run(0, 0x6C);
        return true;
    }
    if (line == 128 && type == 4) {
        Map160_Run(0, 0x68);
        return true;
    }
    if (line == 128 && type == 5) {
        Map160_Run(0, 0x74);
        Map160_Run(4, 0x74);
        return true;
    }
    if (line == 160 && type == 6) {
        Map160_Four(0, 0x60, 0x61, 0x5E, 0x5F);
        Map160_Run(4, 0x7C);
        return true;
    }
    return false;
}

// The refresh first, then the counter: up to $FF, and the line that finds $FF asks.
static void Map160_HSync() {
    if (Map160_RefreshPages()) Board_RefreshPatterns();
    if (!Map160_IRQ_Enable) return;
    if (Map160_IRQ_Cnt == 0xFF) {
        Map160_IRQ_Enable = 0;
        Map160_IRQ_Cnt = 0;
        Board_RequestIrq();
    } else {
        ++Map160_IRQ_Cnt;
    }
}

void Map160_Init() {
    Board_Install(Map160_Init);
    MapperWrite = Map160_Write;
    MapperHSync = Map160_HSync;
    Map160_IRQ_Enable = Map160_IRQ_Cnt = Map160_IRQ_Latch = 0;
    Map160_Refresh_Type = 0;
    BOARD_STRUCT(Map160, Map160_Fields);
    Board_PrgFirstLast();
}

}  // namespace ombrix
