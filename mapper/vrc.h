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
inline void Vrc_Chr(int slot, uint32_t page) { Mapper_Chr(slot, 1, Mapper_Mod8(page, C1())); }

// --- Counters. Each call is one scanline; a request is IRQ_State = 0. ---

// The control byte: bit 1 counts, bit 0 is what bit 1 becomes on an acknowledge.
constexpr uint8_t VRC_IRQ_COUNTING = 0x02;
constexpr uint8_t VRC_IRQ_AFTER_ACK = 0x01;

// Control write: enable = value AND 3; bit 1 also loads the counter.
inline void Vrc_Control(uint8_t &byEnable, uint8_t &byCnt, uint8_t byLatch, uint8_t byData) {
    byEnable = byData & 3;
    if (byData & VRC_IRQ_COUNTING) byCnt = byLatch;
}

// Acknowledge: counting goes on only if bit 0 asked for it.
inline void Vrc_Acknowledge(uint8_t &byEnable) {
    if (byEnable & VRC_IRQ_AFTER_ACK)
        byEnable |= VRC_IRQ_COUNTING;
    else
        byEnable = 0;
}

// Up-counter that requests on passing 0xFF and reloads; `ack` also acknowledges, so a
// control value 2 requests once (board 21) while board 24 counts on regardless.
inline void Vrc_UpCount(uint8_t &byEnable, uint8_t &byCnt, uint8_t byLatch, bool ack) {
    if ((byEnable & VRC_IRQ_COUNTING) == 0) return;
    if (byCnt != 0xFF) {
        ++byCnt;
        return;
    }
    byCnt = byLatch;
    IRQ_State = 0;
    if (ack) Vrc_Acknowledge(byEnable);
}

}  // namespace ombrix
