// The register core and scanline counters of the boards built like board 4, over their own state.
#pragma once
#include <cstdint>
#include "mapper/4.h"
#include "mapper/board.h"

namespace ombrix {

// --- Register core ---

// One board's six pattern registers and two program registers, by pointer, so that every board
// keeps its registers under its own names and in its own width.
template <typename T>
struct Mmc3like_Banks {
    T *Prg0, *Prg1;
    T *Chr01, *Chr23;  // first page of each 2 KB bank, always even
    T *Chr4, *Chr5, *Chr6, *Chr7;
};

// Where a write lands in the eight-byte register record: bank select 0 ... interrupt enable 7.
inline int Mmc3like_RecordIndex(uint16_t wKey) { return ((wKey >> 12) & 6) | (wKey & 1); }

// A bank-data target 6 or 7 switches program, 0-5 pattern.
inline bool Mmc3like_IsProgramTarget(uint8_t bySelect) { return (bySelect & 7) >= 6; }

// Stores a bank-data value into the register the bank select chooses (2 KB banks drop bit 0).
template <typename T>
void Mmc3like_StoreBank(const Mmc3like_Banks<T> &b, uint8_t bySelect, uint8_t byData) {
    switch (bySelect & 7) {
        case 0: *b.Chr01 = static_cast<T>(byData & 0xFE); break;
        case 1: *b.Chr23 = static_cast<T>(byData & 0xFE); break;
        case 2: *b.Chr4 = byData; break;
        case 3: *b.Chr5 = byData; break;
        case 4: *b.Chr6 = byData; break;
        case 5: *b.Chr7 = byData; break;
        case 6: *b.Prg0 = byData; break;
        default: *b.Prg1 = byData; break;
    }
}

// Program windows from page numbers: the two switchable pages, then the two fixed ones, placed
// by bank-select bit 6. Every page wraps into the image on its own.
inline void Mmc3like_MapProgram(uint8_t bySelect, uint32_t prg0, uint32_t prg1,
                                uint32_t second_last, uint32_t last) {
    Map4_MapProgram(bySelect, PrgPage8K(prg0), PrgPage8K(prg1), PrgPage8K(second_last),
                    PrgPage8K(last));
}

// The usual program mapping: the switchable pages and the image's last two.
inline void Mmc3like_MapProgramLast(uint8_t bySelect, uint32_t prg0, uint32_t prg1) {
    Map4_MapProgram(bySelect, PrgPage8K(prg0), PrgPage8K(prg1), PrgLastPage8K(1), PrgLastPage8K(0));
}

// The page of each 1 KB slot for the six registers, halves swapped by bank-select bit 7, with
// `offset` added to every page (an outer block).
template <typename T>
void Mmc3like_Slots(const Mmc3like_Banks<T> &b, uint8_t bySelect, uint32_t offset,
                    uint32_t slots[8]) {
    Map4_PatternSlots(bySelect, *b.Chr01, *b.Chr23, *b.Chr4, *b.Chr5, *b.Chr6, *b.Chr7, slots);
    for (int i = 0; i < 8; ++i) slots[i] += offset;
}

// Pattern slots from the six registers (plus `offset`), then the decoded cache refreshed.
template <typename T>
void Mmc3like_MapPattern(const Mmc3like_Banks<T> &b, uint8_t bySelect, uint32_t offset = 0) {
    uint32_t slots[8];
    Mmc3like_Slots(b, bySelect, offset, slots);
    for (int i = 0; i < 8; ++i) ChrBank1K(i, slots[i]);
    Ombrix_SetupChr();
}

// Eight 1 KB registers in slot order; bit 7 of the bank select shows register i ^ 4 in slot i.
template <typename T>
void Mmc3like_MapPattern8(const T regs[8], uint8_t bySelect, uint32_t offset = 0) {
    int swap = (bySelect & MAP4_SELECT_CHR_INVERT) ? 4 : 0;
    for (int i = 0; i < 8; ++i) ChrBank1K(i, offset + regs[i ^ swap]);
    Ombrix_SetupChr();
}

// --- Scanline counters. Each call is one scanline; a request is IRQ_State = 0. ---

// Underflow: a counted line decrements; from 0 it reloads and requests, so a counter N asks at
// the end of the (N + 1)-th counted line.
inline void Mmc3like_Underflow(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch) {
    if (!byEnable || !Map4_CountedLine()) return;
    if (byCnt-- == 0) {
        byCnt = byLatch;
        IRQ_State = 0;
    }
}

// Zero: a counted line decrements; reaching 0 requests and reloads (0 gives 256 lines).
inline void Mmc3like_Zero(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch) {
    if (!byEnable || !Map4_CountedLine()) return;
    if (--byCnt == 0) {
        IRQ_State = 0;
        byCnt = byLatch;
    }
}

// Line 0 counts twice; the request byte holds the interrupt on every line until a counter
// register write clears it.
inline void Mmc3like_LineZero(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch,
                              uint8_t &byRequest) {
    if (!byEnable || !Map4_CountedLine() || byRequest) {
        if (byRequest) IRQ_State = 0;
        return;
    }
    bool expired;
    if (PPU_Scanline == 0 && byCnt == 0) {
        byCnt = 0xFF;
        expired = true;
    } else {
        if (PPU_Scanline == 0) --byCnt;
        expired = byCnt-- == 0;
    }
    if (!expired) return;
    byRequest = 0xFF;
    byCnt = byLatch;
    IRQ_State = 0;
}

// Countdown with a pending flag: expiry stops counting and sets the flag, which asks for the
// interrupt on every line until a register write clears it. The latch is never loaded.
inline void Mmc3like_Pending(uint8_t &byEnable, uint8_t &byCnt, uint8_t &byOccur) {
    if (byEnable && Map4_CountedLine()) {
        if (byCnt == 0) {
            byEnable = 0;
            byOccur = 0xFF;
            byCnt = 0xFF;
        } else {
            --byCnt;
        }
    }
    if (byOccur) IRQ_State = 0;
}

// One-shot: counts lines 0-240 while rendering; reaching 0 requests once and disables.
inline void Mmc3like_OneShot(uint8_t &byEnable, uint8_t &byCnt) {
    if (!byEnable || PPU_Scanline > 240 || (PPU_R1 & PPU_R1_RENDERING) == 0) return;
    if (--byCnt == 0) {
        byEnable = 0;
        IRQ_State = 0;
    }
}

}  // namespace ombrix
