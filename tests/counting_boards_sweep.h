// The sweep of the counting boards: every value at every decoded address on odd image sizes
// and without pattern ROM, with the timers run and the registers read between, checking that
// every bank pointer stays inside an image or a memory the board owns. Built with
// AddressSanitizer, the page decoding and the reads also catch any access outside them.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/board_case.h"
#include "tests/support/support.h"

namespace ombrix::test {

struct SweepImage {
    uint8_t prg16, chr8;
};

// Odd sizes, images without pattern ROM, the smallest image, and one large enough for the
// boards' upper banks and modes (over 32 pattern units).
inline const std::vector<SweepImage> kSweepImages = {
    {1, 0}, {1, 1}, {3, 0}, {3, 3}, {5, 1}, {17, 33},
};

// Whether [p, p + size) lies inside [base, base + length).
inline bool Inside(const uint8_t *p, uint32_t size, const uint8_t *base, uint32_t length) {
    return base != nullptr && p >= base && p + size <= base + length;
}

// Inside one of the memories the board registered as its own.
inline bool InBoardMemory(const uint8_t *p, uint32_t size) {
    for (int i = 0; i < Snapshot_BoardCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardEntry(i);
        if (e.kind == SnapshotKind::Memory &&
            Inside(p, size, static_cast<uint8_t *>(e.data), e.size))
            return true;
    }
    return false;
}

// Every window, $6000, pattern slot and name table inside the images or board memories.
inline std::string BankOutside() {
    const uint32_t prg = P8() * 0x2000u, chr = C8() * 0x2000u;
    uint8_t *windows[4] = {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3};
    for (int w = 0; w < 4; ++w)
        if (!Inside(windows[w], 0x2000, ROM, prg)) return "program window " + std::to_string(w);
    if (!Inside(SRAMBANK, 0x2000, SRAM, sizeof SRAM) && !Inside(SRAMBANK, 0x2000, ROM, prg))
        return "$6000 bank";
    for (int i = 0; i < 12; ++i) {
        uint8_t *p = PPUBANK[i];
        if (!Inside(p, 0x400, PPURAM, sizeof PPURAM) && !Inside(p, 0x400, VROM, chr) &&
            !InBoardMemory(p, 0x400))
            return "PPU bank " + std::to_string(i);
    }
    return "";
}

// Touches the first and last byte of every bank, so the sanitizer sees a stray pointer.
inline uint32_t TouchBanks() {
    uint32_t sum = 0;
    for (uint8_t *p : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3}) sum += p[0] + p[0x1FFF];
    sum += SRAMBANK[0] + SRAMBANK[0x1FFF];
    for (int i = 0; i < 12; ++i) sum += PPUBANK[i][0] + PPUBANK[i][0x3FF];
    return sum;
}

// One frame of scanlines with rendering on, as the loop would call the board.
inline void RunFrameLines() {
    PPU_R1 = PPU_R1_RENDERING;
    for (int line = 0; line < 263; ++line) {
        PPU_Scanline = static_cast<uint16_t>(line);
        MapperHSync();
    }
    PPU_Scanline = 0;
}

// One address to sweep, after the writes that select what it reaches (a command, a mode).
struct SweepAddr {
    uint16_t addr;
    std::vector<Poke> first = {};
};

// The sweep of one board over its decoded write addresses (two passes, so every address is
// also swept after the others' last values), reading its readable range after each address.
inline void SweepBoard(int board, const std::vector<SweepAddr> &addrs,
                       const std::vector<uint16_t> &reads = {}) {
    for (const SweepImage &shape : kSweepImages) {
        SCOPED_TRACE("board " + std::to_string(board) + ", P16 " + std::to_string(shape.prg16) +
                     ", C8 " + std::to_string(shape.chr8));
        ASSERT_EQ(LoadImage(MakeBoardImage(board, shape.prg16, shape.chr8)), 0);
        ASSERT_EQ(BankOutside(), "") << "at power-on";
        volatile uint32_t sink = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (const SweepAddr &step : addrs) {
                const uint16_t addr = step.addr;
                for (const Poke &w : step.first) K6502_Write(w.addr, w.value);
                for (int v = 0; v < 256; ++v) {
                    K6502_Write(addr, static_cast<uint8_t>(v));
                    std::string outside = BankOutside();
                    ASSERT_EQ(outside, "") << "after $" << std::hex << addr << " = $" << v;
                    sink = sink + TouchBanks();
                }
                RunFrameLines();
                ASSERT_EQ(BankOutside(), "") << "after the lines following $" << std::hex << addr;
                for (uint16_t r : reads) sink = sink + K6502_Read(r);
            }
        }
    }
}

inline void SweepBoard(int board, const std::vector<uint16_t> &addrs,
                       const std::vector<uint16_t> &reads = {}) {
    std::vector<SweepAddr> steps;
    for (uint16_t a : addrs) steps.push_back({a});
    SweepBoard(board, steps, reads);
}

// Every address of [first, last] with the given step.
inline std::vector<uint16_t> AddressRange(uint32_t first, uint32_t last, uint32_t step = 1) {
    std::vector<uint16_t> addrs;
    for (uint32_t a = first; a <= last; a += step) addrs.push_back(static_cast<uint16_t>(a));
    return addrs;
}

}  // namespace ombrix::test
