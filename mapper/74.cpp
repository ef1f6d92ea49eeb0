// Board 74: board 4 whose pattern memory the game may write, also on images with pattern ROM.
#include "core/state.h"
#include "mapper/mmc3like.h"

namespace ombrix {

// Runs a bank-switched board with a scanline counter by keeping its state in the globals here and
// passing it to shared Mmc3like and Map4 helpers. A write is reduced to a register key, recorded
// in Map74_Regs, then either changes banks, sets mirroring or goes to the counter. Map74_Regs[0]
// holds the selector: it decides which bank a $8001 value goes to and is passed to both mapping
// helpers. The HSync hook drives the counter once the init function has installed it.
uint8_t Map74_Regs[8];
uint32_t Map74_Prg0, Map74_Prg1;
uint32_t Map74_Chr01, Map74_Chr23;
uint32_t Map74_Chr4, Map74_Chr5, Map74_Chr6, Map74_Chr7;
uint8_t Map74_IRQ_Enable;
uint8_t Map74_IRQ_Cnt;
uint8_t Map74_IRQ_Latch;
uint8_t Map74_IRQ_Request;
uint8_t Map74_IRQ_Present;
uint8_t Map74_IRQ_Present_Vbl;

// Holds addresses, not copies, so a bank stored through this table lands in the same globals that
// Map74_Init registers as board state.
static const Mmc3like_Banks<uint32_t> kMap74_Banks = {&Map74_Prg0,  &Map74_Prg1, &Map74_Chr01,
                                                      &Map74_Chr23, &Map74_Chr4, &Map74_Chr5,
                                                      &Map74_Chr6,  &Map74_Chr7};
static const Map4_Counter kMap74_Counter = {&Map74_IRQ_Enable,  &Map74_IRQ_Cnt,
                                            &Map74_IRQ_Latch,   &Map74_IRQ_Request,
                                            &Map74_IRQ_Present, &Map74_IRQ_Present_Vbl};

static void Map74_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map74_Regs[0], Map74_Prg0, Map74_Prg1);
}

// Pattern RAM images show their 8 KB in order, as board 4 does.
static void Map74_Set_PPU_Banks() {
    if (C8() == 0) {
        for (int i = 0; i < 8; ++i) PPUBANK[i] = PpuRamPage1K(i);
        Ombrix_SetupChr();
        return;
    }
    Mmc3like_MapPattern(kMap74_Banks, Map74_Regs[0]);
}

static void Map74_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Map4_RegisterKey(wAddr);
    // Recorded before the switch because the $8000 case maps with the selector just stored.
    Map74_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            // The bank numbers are unchanged here, but a new selector can place them differently,
            // so both sides are mapped again.
            Map74_Set_PPU_Banks();
            Map74_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map74_Regs[0])) {
                Mmc3like_StoreBank(kMap74_Banks, Map74_Regs[0], byData);
                // Must follow the store, since the mapping reads Map74_Prg0 and Map74_Prg1.
                Map74_Set_CPU_Banks();
            } else if (C8() != 0) {
                Mmc3like_StoreBank(kMap74_Banks, Map74_Regs[0], byData);
                Map74_Set_PPU_Banks();
            }
            break;
        case 0xA000: Map4_WriteMirroring(byData); break;
        case 0xA001: break;
        default: Map4_CounterWrite(kMap74_Counter, key, byData); break;
    }
}

static void Map74_HSync() { Map4_CounterHSync(kMap74_Counter); }

void Map74_Init() {
    Board_Install(Map74_Init);
    MapperWrite = Map74_Write;
    MapperHSync = Map74_HSync;
    for (uint8_t &reg : Map74_Regs) reg = 0;
    Map74_Prg0 = 0;
    Map74_Prg1 = 1;
    Map74_Chr01 = Map74_Chr23 = Map74_Chr4 = Map74_Chr5 = Map74_Chr6 = Map74_Chr7 = 0;
    // Pages 0, 2, 4, 5, 6 and 7 show the first 8 KB in order under selector 0.
    if (C8() != 0) {
        Map74_Chr23 = 2;
        Map74_Chr4 = 4;
        Map74_Chr5 = 5;
        Map74_Chr6 = 6;
        Map74_Chr7 = 7;
    }
    Map74_IRQ_Enable = Map74_IRQ_Cnt = Map74_IRQ_Latch = 0;
    Map74_IRQ_Request = Map74_IRQ_Present = Map74_IRQ_Present_Vbl = 0;
    BOARD_STATE(Map74_Regs);
    BOARD_STATE(Map74_Prg0);
    BOARD_STATE(Map74_Prg1);
    BOARD_STATE(Map74_Chr01);
    BOARD_STATE(Map74_Chr23);
    BOARD_STATE(Map74_Chr4);
    BOARD_STATE(Map74_Chr5);
    BOARD_STATE(Map74_Chr6);
    BOARD_STATE(Map74_Chr7);
    BOARD_STATE(Map74_IRQ_Enable);
    BOARD_STATE(Map74_IRQ_Cnt);
    BOARD_STATE(Map74_IRQ_Latch);
    BOARD_STATE(Map74_IRQ_Request);
    BOARD_STATE(Map74_IRQ_Present);
    BOARD_STATE(Map74_IRQ_Present_Vbl);
    Map74_Set_CPU_Banks();
    // Without pattern ROM the slots stay as they are until the first $8000 write puts them on
    // pattern RAM.
    if (C8() != 0) Map74_Set_PPU_Banks();
    // Pattern memory writable whatever the image holds; the loop then also refreshes the
    // decoded pattern cache at each frame start.
    Board_WritablePatternRom("Map74_Vrom");
}

}  // namespace ombrix
