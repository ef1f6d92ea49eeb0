// Board 90: four program modes, four pattern modes, name tables from pattern ROM, a scanline
// down-counter and an 8-bit multiplier the game reads back at $5000.
#include "mapper/90.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map90_State Map90;

static constexpr StateField Map90_Fields[] = {
    STATE_VALUE(Map90_State, Value1, "Map90_Value1", 0, 255),
    STATE_VALUE(Map90_State, Value2, "Map90_Value2", 0, 255),
    STATE_VALUE(Map90_State, Prg_Reg, "Map90_Prg_Reg", 0, 255),
    STATE_VALUE(Map90_State, Chr_Low_Reg, "Map90_Chr_Low_Reg", 0, 255),
    STATE_VALUE(Map90_State, Chr_High_Reg, "Map90_Chr_High_Reg", 0, 255),
    STATE_VALUE(Map90_State, Nam_Low_Reg, "Map90_Nam_Low_Reg", 0, 255),
    STATE_VALUE(Map90_State, Nam_High_Reg, "Map90_Nam_High_Reg", 0, 255),
    STATE_VALUE(Map90_State, Prg_Bank_Size, "Map90_Prg_Bank_Size", 0, 3),
    STATE_VALUE(Map90_State, Prg_Bank_6000, "Map90_Prg_Bank_6000", 0, 0x80),
    STATE_VALUE(Map90_State, Prg_Bank_E000, "Map90_Prg_Bank_E000", 0, 0x04),
    STATE_VALUE(Map90_State, Chr_Bank_Size, "Map90_Chr_Bank_Size", 0, 3),
    STATE_VALUE(Map90_State, Mirror_Mode, "Map90_Mirror_Mode", 0, 0x20),
    STATE_VALUE(Map90_State, Mirror_Type, "Map90_Mirror_Type", 0, 3),
    STATE_VALUE(Map90_State, IRQ_Enable, "Map90_IRQ_Enable", 0, 1),
    STATE_VALUE(Map90_State, IRQ_Cnt, "Map90_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map90_State, IRQ_Latch, "Map90_IRQ_Latch", 0, 255),
    STATE_VALUE(Map90_State, Pad, "Map90_Pad", 0, 0),
};

namespace {
// Mirroring type to mode: vertical, horizontal, then the first page alone for 2 and 3.
constexpr int kMirroring[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                               MIRROR_SCREEN_A};

uint32_t ChrReg(int i) { return Map90_Chr_High_Reg[i] * 256u + Map90_Chr_Low_Reg[i]; }
uint32_t NamReg(int i) { return Map90_Nam_High_Reg[i] * 256u + Map90_Nam_Low_Reg[i]; }
}  // namespace

void Map90_Sync_Prg_Banks() {
    const uint8_t *r = Map90_Prg_Reg;
    // $6000 shows program ROM only in the one mode that asks for it; leaving that mode gives
    // the cartridge RAM back, or the game could never read its RAM again.
    SRAMBANK = SRAM;
    switch (Map90_Prg_Bank_Size) {
        case 0: Board_PrgLast32K(); break;
        case 1:
            Board_Prg8000(2u * r[1]);
            Board_PrgLast8K(2, 1);
            Board_PrgLast8K(3, 0);
            break;
        case 2:
            for (int w = 0; w < 3; ++w) Board_Prg8K(w, r[w]);
            if (Map90_Prg_Bank_E000) {
                Board_Prg8K(3, r[3]);
            } else {
                Board_PrgLast8K(3, 0);
                if (Map90_Prg_Bank_6000) SRAMBANK = PrgPage8K(r[3]);
            }
            break;
        default:
            for (int w = 0; w < 4; ++w) Board_Prg8K(w, r[3 - w]);
            break;
    }
}

void Map90_Sync_Chr_Banks() {
    switch (Map90_Chr_Bank_Size) {
        case 0:
            for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, 8u * ChrReg(0) + i);
            break;
        case 1:
            for (int i = 0; i < 4; ++i) {
                Board_SetChrSlot1K(i, 4u * ChrReg(0) + i);
                Board_SetChrSlot1K(4 + i, 4u * ChrReg(4) + i);
            }
            break;
        case 2:
            for (int i = 0; i < 8; i += 2) {
                Board_SetChrSlot1K(i, 2u * ChrReg(i));
                Board_SetChrSlot1K(i + 1, 2u * ChrReg(i) + 1);
            }
            break;
        default:
            for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, ChrReg(i));
            break;
    }
    Board_RefreshPatterns();
}

void Map90_Sync_Mirror() {
    if (Map90_Mirror_Mode) {
        // A table set to its own page switches the name-table mode off for good.
        for (int i = 0; i < 4; ++i)
            if (Map90_Nam_High_Reg[i] == 0 && Map90_Nam_Low_Reg[i] == i) Map90_Mirror_Mode = 0;
        if (Map90_Mirror_Mode) {
            // Without pattern ROM there is nothing to show: the tables stay as they are.
            if (VROM != nullptr && C1() != 0)
                for (int i = 0; i < 4; ++i) PPUBANK[8 + i] = ChrPage1K(NamReg(i));
            return;
        }
    }
    Ombrix_Mirroring(kMirroring[Map90_Mirror_Type & 3]);
}

static void Map90_Mode(uint8_t byData) {
    Map90_Prg_Bank_6000 = byData & 0x80;
    Map90_Prg_Bank_E000 = byData & 0x04;
    Map90_Prg_Bank_Size = byData & 0x03;
    Map90_Mirror_Mode = byData & 0x20;
    Map90_Chr_Bank_Size = (byData >> 3) & 3;
    Map90_Sync_Prg_Banks();
    Map90_Sync_Chr_Banks();
    Map90_Sync_Mirror();
}

static void Map90_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x8000:
            if (wAddr > 0x8003) return;
            Map90_Prg_Reg[wAddr & 3] = byData;
            Map90_Sync_Prg_Banks();
            return;
        case 0x9000:
        case 0xA000:
            if ((wAddr & 0x0FFF) > 7) return;
            (wAddr < 0xA000 ? Map90_Chr_Low_Reg : Map90_Chr_High_Reg)[wAddr & 7] = byData;
            Map90_Sync_Chr_Banks();
            return;
        case 0xB000:
            if ((wAddr & 0x0FFF) > 7) return;
            (wAddr & 4 ? Map90_Nam_High_Reg : Map90_Nam_Low_Reg)[wAddr & 3] = byData;
            Map90_Sync_Mirror();
            return;
        default: break;
    }
    switch (wAddr) {
        case 0xC002: Map90_IRQ_Enable = 0; break;
        case 0xC003:
        case 0xC004:
            if (Map90_IRQ_Enable == 0) {
                Map90_IRQ_Enable = 1;
                Map90_IRQ_Cnt = Map90_IRQ_Latch;
            }
            break;
        case 0xC005: Map90_IRQ_Cnt = Map90_IRQ_Latch = byData; break;
        case 0xD000: Map90_Mode(byData); break;
        case 0xD001:
            Map90_Mirror_Type = byData & 3;
            Map90_Sync_Mirror();
            break;
        default: break;
    }
}

static void Map90_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x5000)
        Map90_Value1 = byData;
    else if (wAddr == 0x5001)
        Map90_Value2 = byData;
}

static uint8_t Map90_ReadApu(uint16_t wAddr) {
    if (wAddr == 0x5000) return static_cast<uint8_t>((Map90_Value1 * Map90_Value2) & 0xFF);
    return static_cast<uint8_t>(wAddr >> 8);
}

// Counted lines only; the counter runs down whether or not the interrupt is enabled, and the
// line that finds it at 0 asks (when enabled) and disables.
static void Map90_HSync() {
    if (!Board_CountedLine()) return;
    if (Map90_IRQ_Cnt == 0) {
        if (Map90_IRQ_Enable) Board_RequestIrq();
        Map90_IRQ_Enable = 0;
        Map90_IRQ_Latch = 0;
    } else {
        --Map90_IRQ_Cnt;
    }
}

void Map90_Init() {
    Board_Install(Map90_Init);
    MapperWrite = Map90_Write;
    MapperApu = Map90_Apu;
    MapperReadApu = Map90_ReadApu;
    MapperHSync = Map90_HSync;
    for (int i = 0; i < 4; ++i) Map90_Prg_Reg[i] = static_cast<uint8_t>(P8() - 4 + i);
    for (int i = 0; i < 8; ++i) Map90_Chr_Low_Reg[i] = static_cast<uint8_t>(i);
    for (uint8_t &reg : Map90_Chr_High_Reg) reg = 0;
    for (int i = 0; i < 4; ++i) Map90_Nam_Low_Reg[i] = Map90_Nam_High_Reg[i] = 0;
    Map90_IRQ_Enable = Map90_IRQ_Cnt = Map90_IRQ_Latch = 0;
    // The modes and the multiplier's operands survive a reset of the same board.
    BOARD_STRUCT(Map90, Map90_Fields);
    Board_PrgLast32K();
    Board_ChrPowerOn();
}

}  // namespace ombrix
