// Board 187: board 4's registers at exact addresses with extended program modes from $5000,
// a readable protection status, and a countdown whose request stays pending.
#include "mapper/187.h"
#include "mapper/mmc3like.h"

namespace ombrix {

// Emulates a banked cartridge board by keeping every page number in shared state and pushing it to
// the hardware windows afterwards. Writes at $8000/$8003 choose a target, and the following $8001
// write either fills that target or, after $8003, sets a protection page. A $5000 write overlays
// its own program layout, and Map187_Bank remembers the register values so the plain layout can be
// rebuilt later. Both write handlers also feed the byte from which the status read picks its
// answer.
Map187_State Map187;

// Chr reaches 511 because a 2 KB target can store 0xFE + 0x100 + 1.
static constexpr StateField Map187_Fields[] = {
    STATE_VALUE(Map187_State, Chr, "Map187_Chr", 0, 511),
    STATE_VALUE(Map187_State, Prg, "Map187_Prg", 0, 255),
    STATE_VALUE(Map187_State, Bank, "Map187_Bank", 0, 255),
    STATE_VALUE(Map187_State, ExtMode, "Map187_ExtMode", 0, 255),
    STATE_VALUE(Map187_State, ChrMode, "Map187_ChrMode", 0, 255),
    STATE_VALUE(Map187_State, ExtEnable, "Map187_ExtEnable", 0, 255),
    STATE_VALUE(Map187_State, LastWrite, "Map187_LastWrite", 0, 255),
    STATE_VALUE(Map187_State, IRQ_Enable, "Map187_IRQ_Enable", 0, 1),
    STATE_VALUE(Map187_State, IRQ_Counter, "Map187_IRQ_Counter", 0, 255),
    STATE_VALUE(Map187_State, IRQ_Latch, "Map187_IRQ_Latch", 0, 255),
    STATE_VALUE(Map187_State, IRQ_Occur, "Map187_IRQ_Occur", 0, 255),
};

static void Map187_Set_CPU_Banks() {
    for (int w = 0; w < 4; ++w) Board_Prg8K(w, Map187_Prg[w]);
}

// All eight slots are set before the single refresh, so a 2 KB change never shows half done.
static void Map187_Set_PPU_Banks() {
    for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, Map187_Chr[i]);
    Board_RefreshPatterns();
}

// A 2 KB target shows the upper 256 pages, at $1000 (target 0) or $1800 (target 1).
static void Map187_WriteBankData(uint8_t byData) {
    int target = Map187_ChrMode & 7;
    // Bits 7 and 5 of $5000 together mean a 32 KB bank is in place, which a write to target 6 or 7
    // must not break up.
    bool program_locked = (Map187_ExtMode & 0xA0) == 0xA0;
    switch (target) {
        case 0:
        case 1: {
            // Bit 0 is dropped to keep the pair aligned: $35 on target 1 puts pages $134 and $135
            // in slots 6 and 7.
            uint32_t base = (byData & 0xFEu) + 0x100;
            Map187_Chr[4 + 2 * target] = base;
            Map187_Chr[5 + 2 * target] = base + 1;
            Map187_Set_PPU_Banks();
            Map187_Bank[target] = byData & 0xFE;
            return;
        }
        case 6:
        case 7:
            if (!program_locked) {
                Map187_Prg[target - 6] = byData;
                Map187_Set_CPU_Banks();
            }
            break;
        default:
            // Targets 2-5 land in slots 0-3.
            Map187_Chr[target - 2] = byData;
            Map187_Set_PPU_Banks();
            break;
    }
    // Recorded even while the program windows are locked, so the value takes effect once $5000 is
    // written with bit 7 clear.
    Map187_Bank[target] = byData;
}

static void Map187_Write(uint16_t wAddr, uint8_t byData) {
    // Stored before decoding, so a write to an address with no register still changes the status
    // answer.
    Map187_LastWrite = byData;
    switch (wAddr) {
        case 0x8000:
            Map187_ExtEnable = 0;
            Map187_ChrMode = byData;
            break;
        case 0x8003:
            Map187_ExtEnable = 0xFF;
            Map187_ChrMode = byData;
            if ((byData & 0xF0) == 0) {
                Map187_Prg[2] = static_cast<uint8_t>(P8() - 2);
                Map187_Set_CPU_Banks();
            }
            break;
        case 0x8001:
            if (Map187_ExtEnable) {
                // The protection's two fixed program pages.
                if (Map187_ChrMode == 0x28)
                    Map187_Prg[2] = 0x17;
                else if (Map187_ChrMode == 0x2A)
                    Map187_Prg[1] = 0x0F;
                Map187_Set_CPU_Banks();
                // The data byte does not choose the protection page; it is only remembered for its
                // target.
                Map187_Bank[Map187_ChrMode & 7] = byData;
            } else {
                Map187_WriteBankData(byData);
            }
            break;
        case 0xA000: Ombrix_Mirroring((byData & 1) ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
        case 0xC000:
            Map187_IRQ_Counter = byData;
            Map187_IRQ_Occur = 0;
            break;
        case 0xC001:
            Map187_IRQ_Latch = byData;
            Map187_IRQ_Occur = 0;
            break;
        case 0xE000:
        case 0xE002:
            Map187_IRQ_Occur = 0;
            Map187_IRQ_Enable = 0;
            break;
        case 0xE001:
        case 0xE003:
            Map187_IRQ_Enable = 1;
            Map187_IRQ_Occur = 0;
            break;
        default: break;
    }
}

// $5000: bit 7 clear gives the registers' layout back; bit 7 with bit 5 a 32 KB bank; bit 7
// alone a 16 KB bank at $C000.
static void Map187_Apu(uint16_t wAddr, uint8_t byData) {
    Map187_LastWrite = byData;
    if (wAddr != 0x5000) return;
    Map187_ExtMode = byData;
    if ((byData & 0x80) == 0) {
        Map187_Prg[0] = Map187_Bank[6];
        Map187_Prg[1] = Map187_Bank[7];
        Map187_Prg[2] = static_cast<uint8_t>(P8() - 2);
        Map187_Prg[3] = static_cast<uint8_t>(P8() - 1);
    } else if (byData & 0x20) {
        // Bits 1-4 pick the bank, aligned to four pages: $A7 doubles to $14E, masks to $0C, and
        // shows pages 12-15.
        uint8_t d = (byData * 2) & 0x3C;
        for (int w = 0; w < 4; ++w) Map187_Prg[w] = static_cast<uint8_t>(d + w);
    } else {
        // Windows 0 and 1 stay as they were; $85 gives pages 10 and 11 in windows 2 and 3.
        Map187_Prg[2] = (byData * 2) & 0x3E;
        Map187_Prg[3] = static_cast<uint8_t>(Map187_Prg[2] | 1);
    }
    Map187_Set_CPU_Banks();
}

// The protection reads back a fixed answer chosen by the last value written.
static uint8_t Map187_ReadApu(uint16_t) {
    static const uint8_t kAnswer[4] = {0x83, 0x83, 0x42, 0x00};
    // The address plays no part; a last write of $06 answers $42.
    return kAnswer[Map187_LastWrite & 3];
}

static void Map187_HSync() {
    Mmc3like_Pending(Map187_IRQ_Enable, Map187_IRQ_Counter, Map187_IRQ_Occur);
}

void Map187_Init() {
    Board_Install(Map187_Init);
    MapperWrite = Map187_Write;
    MapperApu = Map187_Apu;
    MapperReadApu = Map187_ReadApu;
    MapperHSync = Map187_HSync;
    // The last four pages in order, 28-31 when P8() is 32.
    for (int w = 0; w < 4; ++w) Map187_Prg[w] = static_cast<uint8_t>(P8() - 4 + w);
    // Until targets 6 and 7 are written, a $5000 write with bit 7 clear therefore selects page 0
    // for windows 0 and 1.
    for (uint8_t &bank : Map187_Bank) bank = 0;
    for (uint32_t &chr : Map187_Chr) chr = 0;
    Map187_ExtMode = Map187_ChrMode = Map187_ExtEnable = Map187_LastWrite = 0;
    // The pending flag keeps its value.
    Map187_IRQ_Enable = Map187_IRQ_Counter = Map187_IRQ_Latch = 0;
    BOARD_STRUCT(Map187, Map187_Fields);
    Map187_Set_CPU_Banks();
}

}  // namespace ombrix
