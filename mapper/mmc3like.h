// The register core and scanline counters of board 4 and the boards built like it, over each
// board's own state.
#pragma once
#include <cstdint>
#include "mapper/board.h"

namespace ombrix {

// --- Register core ---

// Bank-select bits.
constexpr uint8_t MMC3LIKE_SELECT_TARGET = 0x07;
constexpr uint8_t MMC3LIKE_SELECT_PRG_MODE = 0x40;  // first program bank at $C000
constexpr uint8_t MMC3LIKE_SELECT_CHR_INVERT = 0x80;

// The register a write reaches: each answers in its whole 8 KB range with the same A0.
inline uint16_t Mmc3like_RegisterKey(uint16_t wAddr) {
    return static_cast<uint16_t>(wAddr & 0xE001);
}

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

// Fills the program windows from the two switchable pages and the two fixed ones; bank-select
// bit 6 trades the first switchable page and the fixed second-last page.
inline void Mmc3like_SetWindows(uint8_t bySelect, uint8_t *prg0, uint8_t *prg1,
                                uint8_t *second_last, uint8_t *last) {
    bool swapped = (bySelect & MMC3LIKE_SELECT_PRG_MODE) != 0;
    ROMBANK0 = swapped ? second_last : prg0;
    ROMBANK1 = prg1;
    ROMBANK2 = swapped ? prg0 : second_last;
    ROMBANK3 = last;
}

// Program windows from page numbers: the two switchable pages, then the two fixed ones, placed
// by bank-select bit 6. Every page wraps into the image on its own.
inline void Mmc3like_MapProgram(uint8_t bySelect, uint32_t prg0, uint32_t prg1,
                                uint32_t second_last, uint32_t last) {
    Mmc3like_SetWindows(bySelect, PrgPage8K(prg0), PrgPage8K(prg1), PrgPage8K(second_last),
                        PrgPage8K(last));
}

// The usual program mapping: the switchable pages and the image's last two.
inline void Mmc3like_MapProgramLast(uint8_t bySelect, uint32_t prg0, uint32_t prg1) {
    Mmc3like_SetWindows(bySelect, PrgPage8K(prg0), PrgPage8K(prg1), PrgLastPage8K(1),
                        PrgLastPage8K(0));
}

// The pattern page each 1 KB slot shows, from the two 2 KB banks (first page given) and the
// four 1 KB banks; bank-select bit 7 swaps the two halves of the pattern space.
inline void Mmc3like_PatternSlots(uint8_t bySelect, uint32_t chr01, uint32_t chr23, uint32_t chr4,
                                  uint32_t chr5, uint32_t chr6, uint32_t chr7, uint32_t slots[8]) {
    int pair = (bySelect & MMC3LIKE_SELECT_CHR_INVERT) ? 4 : 0;  // where the 2 KB banks go
    int single = pair ^ 4;                                       // where the 1 KB banks go
    slots[pair + 0] = chr01;
    slots[pair + 1] = chr01 + 1;
    slots[pair + 2] = chr23;
    slots[pair + 3] = chr23 + 1;
    slots[single + 0] = chr4;
    slots[single + 1] = chr5;
    slots[single + 2] = chr6;
    slots[single + 3] = chr7;
}

// The page of each 1 KB slot for the six registers, halves swapped by bank-select bit 7, with
// `offset` added to every page (an outer block).
template <typename T>
void Mmc3like_Slots(const Mmc3like_Banks<T> &b, uint8_t bySelect, uint32_t offset,
                    uint32_t slots[8]) {
    Mmc3like_PatternSlots(bySelect, *b.Chr01, *b.Chr23, *b.Chr4, *b.Chr5, *b.Chr6, *b.Chr7, slots);
    for (int i = 0; i < 8; ++i) slots[i] += offset;
}

// Pattern slots from the six registers (plus `offset`), then the decoded cache refreshed.
template <typename T>
void Mmc3like_MapPattern(const Mmc3like_Banks<T> &b, uint8_t bySelect, uint32_t offset = 0) {
    uint32_t slots[8];
    Mmc3like_Slots(b, bySelect, offset, slots);
    for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, slots[i]);
    Board_RefreshPatterns();
}

// Eight 1 KB registers in slot order; bit 7 of the bank select shows register i ^ 4 in slot i.
template <typename T>
void Mmc3like_MapPattern8(const T regs[8], uint8_t bySelect, uint32_t offset = 0) {
    int swap = (bySelect & MMC3LIKE_SELECT_CHR_INVERT) ? 4 : 0;
    for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, offset + regs[i ^ swap]);
    Board_RefreshPatterns();
}

// The mirroring register: bit 0 clear vertical, set horizontal; a four-screen cartridge
// keeps its four screens.
inline void Mmc3like_WriteMirroring(uint8_t byData) {
    if (ROM_FourScr) return;
    Ombrix_Mirroring((byData & 1) ? MIRROR_HORIZONTAL : MIRROR_VERTICAL);
}

// --- Board 4's counter: reload flags and a request held until acknowledged. ---

// Its bytes, embedded in each board's state that uses it.
struct Mmc3like_Counter {
    uint8_t Enable;       // 1: reaching zero requests an interrupt; 0: it does not
    uint8_t Cnt;          // the line down-counter
    uint8_t Latch;        // the reload value
    uint8_t Request;      // 0xFF until $E000 or $E001 acknowledges it
    uint8_t Present;      // 0xFF: reload from the latch on the next counted line
    uint8_t Present_Vbl;  // 0xFF: a reload written outside the visible lines
};

// The writes to $C000 (latch), $C001 (reload), $E000 (disable) and $E001 (enable), by key;
// other keys do nothing.
inline void Mmc3like_CounterWrite(Mmc3like_Counter &irq, uint16_t wKey, uint8_t byData) {
    switch (wKey) {
        case 0xC000: irq.Latch = byData; break;
        case 0xC001:
            // Outside the visible lines the reload waits for the next frame's first counted
            // line, which then also counts.
            if (PPU_Scanline < 240) {
                irq.Present = 0xFF;
            } else {
                irq.Present_Vbl = 0xFF;
                irq.Present = 0;
            }
            break;
        case 0xE000:
            irq.Request = 0;
            irq.Enable = 0;
            break;
        case 0xE001:
            irq.Enable = 1;
            irq.Request = 0;
            break;
        default: break;
    }
}

// The counter's step on a counted line: true when it reaches zero. The line that applies a
// reload does not count.
inline bool Mmc3like_CounterStep(Mmc3like_Counter &irq) {
    if (irq.Present_Vbl) {
        irq.Cnt = irq.Latch;
        irq.Present_Vbl = 0;
    }
    if (irq.Present) {
        irq.Present = 0;
        irq.Cnt = irq.Latch;
        return irq.Cnt == 0;
    }
    if (irq.Cnt == 0) return true;
    return --irq.Cnt == 0;
}

// One call per scanline; asks for the interrupt on every line while the request stands.
inline void Mmc3like_CounterHSync(Mmc3like_Counter &irq) {
    if (Board_CountedLine() && Mmc3like_CounterStep(irq)) {
        if (irq.Enable) irq.Request = 0xFF;
        // Counting goes on whether or not requests are enabled.
        irq.Present = 0xFF;
    }
    // Until acknowledged, the request is made again after every line.
    if (irq.Request) Board_RequestIrq();
}

// --- The look-alikes' counters. Each call is one scanline. ---

// Underflow: a counted line decrements; from 0 it reloads and requests, so a counter N asks at
// the end of the (N + 1)-th counted line.
inline void Mmc3like_Underflow(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch) {
    if (!byEnable || !Board_CountedLine()) return;
    if (byCnt-- == 0) {
        byCnt = byLatch;
        Board_RequestIrq();
    }
}

// Zero: a counted line decrements; reaching 0 requests and reloads (0 gives 256 lines).
inline void Mmc3like_Zero(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch) {
    if (!byEnable || !Board_CountedLine()) return;
    if (--byCnt == 0) {
        Board_RequestIrq();
        byCnt = byLatch;
    }
}

// Line 0 counts twice; the request byte holds the interrupt on every line until a counter
// register write clears it.
inline void Mmc3like_LineZero(uint8_t byEnable, uint8_t &byCnt, uint8_t byLatch,
                              uint8_t &byRequest) {
    if (!byEnable || !Board_CountedLine() || byRequest) {
        if (byRequest) Board_RequestIrq();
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
    Board_RequestIrq();
}

// Countdown with a pending flag: expiry stops counting and sets the flag, which asks for the
// interrupt on every line until a register write clears it. The latch is never loaded.
inline void Mmc3like_Pending(uint8_t &byEnable, uint8_t &byCnt, uint8_t &byOccur) {
    if (byEnable && Board_CountedLine()) {
        if (byCnt == 0) {
            byEnable = 0;
            byOccur = 0xFF;
            byCnt = 0xFF;
        } else {
            --byCnt;
        }
    }
    if (byOccur) Board_RequestIrq();
}

// One-shot: counts lines 0-240 while rendering (one line more than the counted lines of the
// other counters); reaching 0 requests once and disables.
inline void Mmc3like_OneShot(uint8_t &byEnable, uint8_t &byCnt) {
    if (!byEnable || PPU_Scanline > 240 || (PPU_R1 & PPU_R1_RENDERING) == 0) return;
    if (--byCnt == 0) {
        byEnable = 0;
        Board_RequestIrq();
    }
}

}  // namespace ombrix
