// Board 19: 8 KB program windows, pattern slots and name tables from pattern ROM or board
// memory, and a 15-bit up-counting cycle timer the game can read back at $5000/$5800.
#include "mapper/19.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map19_State Map19;

static constexpr StateField Map19_Fields[] = {
    STATE_VALUE(Map19_State, IRQ_Cnt, "Map19_IRQ_Cnt", 0, 0x7FFF),
    STATE_MEMORY(Map19_State, Chr_Ram, "Map19_Chr_Ram"),
    STATE_VALUE(Map19_State, Regs, "Map19_Regs", 0, 1),
    STATE_VALUE(Map19_State, IRQ_Enable, "Map19_IRQ_Enable", 0, 0x80),
    STATE_VALUE(Map19_State, Pad, "Map19_Pad", 0, 0),
};

namespace {
constexpr uint8_t kBoardMemory = 0xE0;  // values from here select board memory
constexpr uint32_t kCountMax = 0x7FFF;
}  // namespace

// Values below $E0, or any value once $E800 bit 6 asked for it, select pattern ROM.
static bool Map19_RomPage(uint8_t byData) { return byData < kBoardMemory || Map19_Regs[0] == 1; }

static void Map19_Pattern(int k, uint8_t byData) {
    if (Map19_RomPage(byData))
        Board_SetChrSlot1K(k, byData);
    else
        PPUBANK[k] = Map19_Chr_Ram + k * 0x400;
    Board_RefreshPatterns();
}

// A name table on pattern ROM needs pattern ROM; without it the table stays as it is.
static void Map19_NameTable(int k, uint8_t byData) {
    if (!Map19_RomPage(byData))
        PPUBANK[8 + k] = PpuRamPage1K(8u + (byData & 1u));
    else if (VROM != nullptr && C1() != 0)
        PPUBANK[8 + k] = ChrPage1K(byData);
}

static void Map19_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = wAddr & 0xF800;
    if (key < 0xC000) {
        Map19_Pattern((key - 0x8000) >> 11, byData);
        return;
    }
    if (key < 0xE000) {
        Map19_NameTable((key - 0xC000) >> 11, byData);
        return;
    }
    switch (key) {
        case 0xE000: Board_Prg8K(0, byData & 0x3Fu); break;
        case 0xE800:
            Board_Prg8K(1, byData & 0x3Fu);
            Map19_Regs[0] = (byData >> 6) & 1;
            break;
        case 0xF000: Board_Prg8K(2, byData & 0x3Fu); break;
        default: break;
    }
}

static void Map19_Apu(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF800) {
        case 0x5000: Map19_IRQ_Cnt = (Map19_IRQ_Cnt & 0x7F00u) | byData; break;
        case 0x5800:
            Map19_IRQ_Cnt = (Map19_IRQ_Cnt & 0x00FFu) | ((byData & 0x7Fu) << 8);
            Map19_IRQ_Enable = byData & 0x80;
            break;
        default: break;
    }
}

static uint8_t Map19_ReadApu(uint16_t wAddr) {
    switch (wAddr & 0xF800) {
        case 0x5000: return static_cast<uint8_t>(Map19_IRQ_Cnt & 0xFF);
        case 0x5800: return static_cast<uint8_t>((Map19_IRQ_Cnt >> 8) & 0x7F);
        default: return static_cast<uint8_t>(wAddr >> 8);
    }
}

// 113 cycles a line up; a counter past $7F8D is held at $7FFF and asks on every line.
static void Map19_HSync() {
    if (!Map19_IRQ_Enable) return;
    if (Map19_IRQ_Cnt > 0x7F8D) {
        Map19_IRQ_Cnt = kCountMax;
        Board_RequestIrq();
    } else {
        Map19_IRQ_Cnt += 113;
    }
}

void Map19_Init() {
    Board_Install(Map19_Init);
    MapperWrite = Map19_Write;
    MapperApu = Map19_Apu;
    MapperReadApu = Map19_ReadApu;
    MapperHSync = Map19_HSync;
    Map19_Regs[0] = Map19_Regs[1] = 0;
    Map19_IRQ_Enable = 0;
    // The count and the board RAM survive a reset of the same board.
    BOARD_STRUCT(Map19, Map19_Fields);
    Board_PrgFirstLast();
    if (C1() != 0) Board_Chr(0, 8, C1() - 8);
}

}  // namespace ombrix
