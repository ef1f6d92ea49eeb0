// Board 5: program modes over ROM and board RAM, separate background and sprite pattern sets,
// name tables per quadrant, extra RAM, the scanline-compare interrupt and the multiplier.
#include "mapper/5.h"
#include <cstring>
#include "mapper/board.h"

namespace ombrix {

Map5_State Map5;
static uint8_t &Map5_Prg_Size = Map5.Prg_Size;
static uint8_t &Map5_Chr_Size = Map5.Chr_Size;
static uint8_t &Map5_Wram_Protect0 = Map5.Wram_Protect0;
static uint8_t &Map5_Wram_Protect1 = Map5.Wram_Protect1;
static uint8_t &Map5_Gfx_Mode = Map5.Gfx_Mode;
static uint32_t &Map5_Value0 = Map5.Value0;
static uint32_t &Map5_Value1 = Map5.Value1;

// The memories keep the order they had as separate entries: a saved bank pointer names its
// memory by its place in the list.
static constexpr StateField Map5_Fields[] = {
    STATE_VALUE(Map5_State, Value0, "Map5_Value0", 0, 255),
    STATE_VALUE(Map5_State, Value1, "Map5_Value1", 0, 255),
    STATE_MEMORY(Map5_State, Wram, "Map5_Wram"),
    STATE_MEMORY(Map5_State, Ex_Ram, "Map5_Ex_Ram"),
    STATE_MEMORY(Map5_State, Ex_Vram, "Map5_Ex_Vram"),
    STATE_MEMORY(Map5_State, Ex_Nam, "Map5_Ex_Nam"),
    STATE_VALUE(Map5_State, Prg_Reg, "Map5_Prg_Reg", 0, 255),
    STATE_VALUE(Map5_State, Wram_Reg, "Map5_Wram_Reg", 0, 255),
    STATE_VALUE(Map5_State, Chr_Reg, "Map5_Chr_Reg", 0, 255),
    STATE_VALUE(Map5_State, Prg_Size, "Map5_Prg_Size", 0, 3),
    STATE_VALUE(Map5_State, Chr_Size, "Map5_Chr_Size", 0, 3),
    STATE_VALUE(Map5_State, Wram_Protect0, "Map5_Wram_Protect0", 0, 3),
    STATE_VALUE(Map5_State, Wram_Protect1, "Map5_Wram_Protect1", 0, 3),
    STATE_VALUE(Map5_State, Gfx_Mode, "Map5_Gfx_Mode", 0, 3),
    STATE_VALUE(Map5_State, IRQ_Line, "Map5_IRQ_Line", 0, 255),
    STATE_VALUE(Map5_State, IRQ_Enable, "Map5_IRQ_Enable", 0, 255),
    STATE_VALUE(Map5_State, IRQ_Status, "Map5_IRQ_Status", 0, 0xC0),
};

constexpr uint8_t MAP5_ROM = 0xFF;            // a window entry that shows ROM
constexpr uint8_t MAP5_STATUS_MATCH = 0x80;   // the compare line was reached
constexpr uint8_t MAP5_STATUS_VBLANK = 0x40;  // a line below the picture ran
constexpr uint8_t MAP5_IRQ_ON = 0x80;         // the $5204 bit that enables the interrupt

// The status holds only its two flags: a state with other bits would pass a range of 0-$C0
// and then, once the line sets a flag, run into a value that no state may hold.
static const char *Map5_Check(const void *candidate) {
    const Map5_State *c = static_cast<const Map5_State *>(candidate);
    if (c->IRQ_Status & ~(MAP5_STATUS_MATCH | MAP5_STATUS_VBLANK)) return "Map5_IRQ_Status";
    return nullptr;
}

static uint8_t *Map5_RamPage(uint32_t r) { return Map5_Wram + (r & 7) * 0x2000; }

// Window w from register value v: bit 7 clear is RAM page v & 7, set is ROM page v & $7F.
static void Map5_Window8K(int w, uint8_t v) {
    if (v & 0x80) {
        Board_Prg8K(w, v & 0x7F);
        Map5_Wram_Reg[4 + w] = MAP5_ROM;
    } else {
        uint8_t *page = Map5_RamPage(v & 7);
        switch (w) {
            case 0: ROMBANK0 = page; break;
            case 1: ROMBANK1 = page; break;
            default: ROMBANK2 = page; break;
        }
        Map5_Wram_Reg[4 + w] = v & 7;
    }
}

// $8000/$A000 as one 16 KB bank from register 5: RAM pages (v & 6) + i or ROM (v & $7E) + i.
static void Map5_Window16K(uint8_t v) {
    if (v & 0x80) {
        Board_Prg8000(v & 0x7E);
        Map5_Wram_Reg[4] = Map5_Wram_Reg[5] = MAP5_ROM;
    } else {
        ROMBANK0 = Map5_RamPage(v & 6);
        ROMBANK1 = Map5_RamPage((v & 6) + 1);
        Map5_Wram_Reg[4] = v & 6;
        Map5_Wram_Reg[5] = (v & 6) + 1;
    }
}

void Map5_Sync_Prg_Banks() {
    const uint8_t *R = Map5_Prg_Reg;
    switch (Map5_Prg_Size) {
        case 0:
            Board_Prg32K(R[7] & 0x7C);
            Map5_Wram_Reg[4] = Map5_Wram_Reg[5] = Map5_Wram_Reg[6] = MAP5_ROM;
            break;
        case 1:
            Map5_Window16K(R[5]);
            Board_PrgC000(R[7] & 0x7E);
            Map5_Wram_Reg[6] = MAP5_ROM;
            break;
        case 2:
            Map5_Window16K(R[5]);
            Map5_Window8K(2, R[6]);
            Board_Prg8K(3, R[7] & 0x7F);
            break;
        default:
            Map5_Window8K(0, R[4]);
            Map5_Window8K(1, R[5]);
            Map5_Window8K(2, R[6]);
            Board_Prg8K(3, R[7] & 0x7F);
            break;
    }
}

// Name-table quadrant n from its 2-bit field of $5105.
static void Map5_NameTable(int n, uint8_t field) {
    switch (field) {
        case 0: PPUBANK[8 + n] = PpuRamPage1K(8); break;
        case 1: PPUBANK[8 + n] = PpuRamPage1K(9); break;
        case 2: PPUBANK[8 + n] = Map5_Ex_Vram; break;
        default: PPUBANK[8 + n] = Map5_Ex_Nam; break;
    }
}

// $5C00-$5FFF: which copy of the extra RAM a CPU write reaches depends on the extra-RAM mode.
static void Map5_WriteExRam(uint16_t wAddr, uint8_t byData) {
    if (Map5_Gfx_Mode == 0)
        Map5_Ex_Vram[wAddr - 0x5C00] = byData;
    else if (Map5_Gfx_Mode == 2)
        Map5_Ex_Ram[wAddr - 0x5C00] = byData;
}

static void Map5_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr >= 0x5C00) {
        Map5_WriteExRam(wAddr, byData);
        return;
    }
    switch (wAddr) {
        case 0x5100: Map5_Prg_Size = byData & 3; break;
        case 0x5101: Map5_Chr_Size = byData & 3; break;
        case 0x5102: Map5_Wram_Protect0 = byData & 3; break;
        case 0x5103: Map5_Wram_Protect1 = byData & 3; break;
        case 0x5104: Map5_Gfx_Mode = byData & 3; break;
        case 0x5105:
            for (int n = 0; n < 4; ++n) Map5_NameTable(n, (byData >> (2 * n)) & 3);
            break;
        case 0x5106: std::memset(Map5_Ex_Nam, byData, 960); break;
        case 0x5107: std::memset(Map5_Ex_Nam + 960, (byData & 3) * 0x55, 64); break;
        case 0x5113:
            Map5_Wram_Reg[3] = byData & 7;
            SRAMBANK = Map5_RamPage(byData & 7);
            break;
        case 0x5114:
        case 0x5115:
        case 0x5116:
        case 0x5117:
            Map5_Prg_Reg[wAddr & 7] = byData;
            Map5_Sync_Prg_Banks();
            break;
        case 0x5120:
        case 0x5121:
        case 0x5122:
        case 0x5123:
        case 0x5124:
        case 0x5125:
        case 0x5126:
        case 0x5127:
            Map5_Chr_Reg[2 * (wAddr & 7)] = byData;
            // The sprite-set registers also apply a program mode written since the last bank write.
            Map5_Sync_Prg_Banks();
            break;
        case 0x5128:
        case 0x5129:
        case 0x512A:
        case 0x512B:
            Map5_Chr_Reg[2 * (wAddr & 3) + 1] = byData;
            Map5_Chr_Reg[2 * (wAddr & 3) + 9] = byData;
            break;
        case 0x5203:
            // The compare line accumulates while it is 63 or less; above that a write replaces it.
            Map5_IRQ_Line =
                Map5_IRQ_Line > 63 ? byData : static_cast<uint8_t>(Map5_IRQ_Line + byData);
            break;
        case 0x5204: Map5_IRQ_Enable = byData; break;
        case 0x5205: Map5_Value0 = byData; break;
        case 0x5206: Map5_Value1 = byData; break;
        default: break;  // $4016, $4018-$50FF and the registers not modelled
    }
}

static uint8_t Map5_ReadApu(uint16_t wAddr) {
    if (wAddr >= 0x5C00 && wAddr <= 0x5FFF) return Map5_Ex_Ram[wAddr - 0x5C00];
    switch (wAddr) {
        case 0x5204: {
            uint8_t status = Map5_IRQ_Status;
            Map5_IRQ_Status = 0;
            return status;
        }
        case 0x5205: return static_cast<uint8_t>(Map5_Value0 * Map5_Value1);
        case 0x5206: return static_cast<uint8_t>((Map5_Value0 * Map5_Value1) >> 8);
        default: return static_cast<uint8_t>(wAddr >> 8);
    }
}

static bool Map5_RamUnlocked() { return Map5_Wram_Protect0 == 2 && Map5_Wram_Protect1 == 1; }

// The core has already put the byte into cartridge RAM; the board RAM page gets it as well.
static void Map5_Sram(uint16_t wAddr, uint8_t byData) {
    if (!Map5_RamUnlocked() || Map5_Wram_Reg[3] == MAP5_ROM) return;
    Map5_RamPage(Map5_Wram_Reg[3])[wAddr - 0x6000] = byData;
}

static void Map5_Write(uint16_t wAddr, uint8_t byData) {
    if (!Map5_RamUnlocked()) return;
    int w = ((wAddr >> 13) & 7) - 4;  // window 0-3 for $8000, $A000, $C000, $E000
    // $E000-$FFFF is always ROM.
    if (w == 3 || Map5_Wram_Reg[4 + w] == MAP5_ROM) return;
    Map5_RamPage(Map5_Wram_Reg[4 + w])[wAddr & 0x1FFF] = byData;
}

// Pattern slots from the bank set of `mode` (1 background, 0 sprites): Ck = Map5_Chr_Reg[k + mode].
static void Map5_RenderScreen(uint8_t byMode) {
    auto C = [byMode](int k) -> uint32_t { return Map5_Chr_Reg[k + (byMode & 1)]; };
    auto Group = [](int first, int count, uint32_t page) {
        uint32_t q = Board_Mod(page, C1());
        for (int i = 0; i < count; ++i) Board_SetChrSlot1K(first + i, q + i);
    };
    switch (Map5_Chr_Size) {
        case 0: Group(0, 8, 8 * C(14)); break;
        case 1:
            Group(0, 4, 4 * C(6));
            Group(4, 4, 4 * C(14));
            break;
        case 2:
            for (int b = 0; b < 4; ++b) Group(2 * b, 2, 2 * C(4 * b + 2));
            break;
        default:
            for (int n = 0; n < 8; ++n) Group(n, 1, C(2 * n));
            break;
    }
    Board_RefreshPatterns();
}

static void Map5_HSync() {
    if (PPU_Scanline > 240) {
        Map5_IRQ_Status |= MAP5_STATUS_VBLANK;
        return;
    }
    if (PPU_Scanline != Map5_IRQ_Line) return;
    Map5_IRQ_Status |= MAP5_STATUS_MATCH;
    // Only bit 7 enables: a program that writes $40 here in its reset code, before its
    // interrupt vector is in place, must not be interrupted as soon as it clears I.
    if (Map5_IRQ_Enable & MAP5_IRQ_ON) {
        if (PPU_Scanline > 239) {
            Map5_IRQ_Enable = 0;
            return;
        }
        Board_RequestIrq();
    }
    // Compare lines past 63 fire once; the game enables them again for the next frame.
    if (PPU_Scanline > 63) Map5_IRQ_Enable = 0;
}

void Map5_Init() {
    Board_Install(Map5_Init);
    MapperWrite = Map5_Write;
    MapperSram = Map5_Sram;
    MapperApu = Map5_Apu;
    MapperReadApu = Map5_ReadApu;
    MapperHSync = Map5_HSync;
    MapperRenderScreen = Map5_RenderScreen;
    BOARD_STRUCT_CHECKED(Map5, Map5_Fields, Map5_Check);

    // Every window on the last page until the game's first bank write.
    for (int w = 0; w < 4; ++w) Board_PrgLast8K(w, 0);
    // Without pattern ROM the slots keep their pattern RAM.
    Board_Chr(0, 8, 0);

    static const uint8_t kBackgroundPowerOn[8] = {4, 4, 5, 5, 6, 6, 7, 7};
    std::memcpy(Map5_Chr_Reg + 8, kBackgroundPowerOn, 8);
    std::memset(Map5_Wram_Reg + 3, MAP5_ROM, 5);
    std::memset(Map5_Prg_Reg + 4, static_cast<uint8_t>(P8() - 1), 4);

    std::memset(Map5_Wram, 0, sizeof Map5_Wram);
    std::memset(Map5_Ex_Ram, 0, sizeof Map5_Ex_Ram);
    std::memset(Map5_Ex_Vram, 0, sizeof Map5_Ex_Vram);
    std::memset(Map5_Ex_Nam, 0, sizeof Map5_Ex_Nam);

    Map5_IRQ_Line = 0;
    Map5_Chr_Size = 3;
    Map5_Prg_Size = 3;
    Map5_Wram_Protect0 = Map5_Wram_Protect1 = 0;
    Map5_Gfx_Mode = 0;
    Map5_IRQ_Enable = 0;
    Map5_IRQ_Status = 0;
}

}  // namespace ombrix
