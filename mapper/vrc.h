// The Konami VRC boards' shared pieces: 4-bit register halves, mirroring codes and counters.
#pragma once
#include <cstdint>
#include "mapper/board.h"

namespace ombrix {

// --- Registers ---

// A register written as two 4-bit halves: writing one half keeps the other.
inline void Vrc_SetLow(uint8_t &reg, uint8_t byData) {
    reg = static_cast<uint8_t>((reg & 0xF0) | (byData & 0x0F));
}
inline void Vrc_SetHigh(uint8_t &reg, uint8_t byData) {
    reg = static_cast<uint8_t>(((byData & 0x0F) << 4) | (reg & 0x0F));
}

// Where a pattern-half write lands: slot 0-7 and which half, or slot -1 for no register.
struct Vrc_Half {
    int slot;
    bool high;
};

// Mirroring code (value AND 3) of boards 21, 23 and 85: vertical, horizontal, first page,
// second page.
inline void Vrc_Mirroring(uint8_t byData) {
    static const int kModes[4] = {MIRROR_VERTICAL, MIRROR_HORIZONTAL, MIRROR_SCREEN_A,
                                  MIRROR_SCREEN_B};
    Ombrix_Mirroring(kModes[byData & 3]);
}

// Pattern slot s on ROM page v, the page kept in 8 bits, and the decoded cache refreshed.
inline void Vrc_Chr(int slot, uint32_t page) { Board_Chr(slot, 1, Board_Mod8(page, C1())); }

// --- Counters. Each call is one scanline. ---

// The control byte: bit 1 counts, bit 0 is what bit 1 becomes on an acknowledge.
constexpr uint8_t VRC_IRQ_COUNTING = 0x02;
constexpr uint8_t VRC_IRQ_AFTER_ACK = 0x01;

// One scanline counter, embedded in each board's state.
struct Vrc_Counter {
    uint8_t Enable;  // control: VRC_IRQ_COUNTING and VRC_IRQ_AFTER_ACK (value AND 3)
    uint8_t Cnt;     // the count, requesting on passing 0xFF
    uint8_t Latch;   // what the count reloads from
};

// Control write: enable = value AND 3; bit 1 also loads the counter.
inline void Vrc_Control(Vrc_Counter &irq, uint8_t byData) {
    irq.Enable = byData & 3;
    if (byData & VRC_IRQ_COUNTING) irq.Cnt = irq.Latch;
}

// Acknowledge: counting goes on only if bit 0 asked for it.
inline void Vrc_Acknowledge(Vrc_Counter &irq) {
    if (irq.Enable & VRC_IRQ_AFTER_ACK)
        irq.Enable |= VRC_IRQ_COUNTING;
    else
        irq.Enable = 0;
}

// Up-counter that requests on passing 0xFF and reloads; `ack` also acknowledges, so a
// control value 2 requests once (board 21) while board 24 counts on regardless.
inline void Vrc_UpCount(Vrc_Counter &irq, bool ack) {
    if ((irq.Enable & VRC_IRQ_COUNTING) == 0) return;
    if (irq.Cnt != 0xFF) {
        ++irq.Cnt;
        return;
    }
    irq.Cnt = irq.Latch;
    Board_RequestIrq();
    if (ack) Vrc_Acknowledge(irq);
}

}  // namespace ombrix
