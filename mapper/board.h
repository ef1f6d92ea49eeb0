// Everything a board file needs: the hooks, the page steps, name-table modes and state registry.
//
// Adding board N:
//   1. Copy a small board (mapper/2.cpp, mapper/7.cpp) to mapper/N.cpp.
//   2. Add BOARD(N) to mapper/boards.def at its place in ascending order.
//   3. Put its table rows in the board tests (tests/support/board_case.h).
// An init starts with Board_Install(MapN_Init) (defaults in all hooks, $6000 at cartridge RAM,
// idle interrupt wiring (1, 1), the board's state list cleared), installs its own hooks, gives
// its globals their power-on values, registers every global with BOARD_STATE, and sets its
// power-on layout with the page steps below. A board wired otherwise (66) overrides after.
//
// Reductions: the page functions already wrap (page n mod P8, n mod C1), so "per page" needs
// nothing. A board reduces by hand only where its rule says otherwise: "base only" reduces the
// first page (Board_Mod) and lets the group run on; "by unit" reduces the bank number mod its
// unit count before multiplying; "8-bit" keeps the reduced page in a byte (Board_Mod8).
#pragma once
#include <cstdint>
#include "core/snapshot.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"

namespace ombrix {

// x mod n. A register selects a page beyond the image as often as not; an image without that
// memory (n = 0) gives page 0 instead of dividing by zero.
inline uint32_t Mapper_Mod(uint32_t x, uint32_t n) { return n ? x % n : 0; }

// The same reduction held in an 8-bit register, as the "8-bit" formulas keep their page.
inline uint8_t Mapper_Mod8(uint32_t x, uint32_t n) { return static_cast<uint8_t>(Mapper_Mod(x, n)); }

// --- Program windows ($8000, $A000, $C000, $E000 = windows 0-3). ---

// Window w (0-3) shows 8 KB program page p (wrapped into the image).
inline void Board_Prg8K(int w, uint32_t p) {
    uint8_t *page = PrgPage8K(p);
    switch (w & 3) {
    case 0: ROMBANK0 = page; break;
    case 1: ROMBANK1 = page; break;
    case 2: ROMBANK2 = page; break;
    default: ROMBANK3 = page; break;
    }
}

// Pages p and p + 1 at $8000/$A000.
inline void Mapper_Prg8000(uint32_t p) {
    ROMBANK0 = PrgPage8K(p);
    ROMBANK1 = PrgPage8K(p + 1);
}

// Pages p and p + 1 at $C000/$E000.
inline void Mapper_PrgC000(uint32_t p) {
    ROMBANK2 = PrgPage8K(p);
    ROMBANK3 = PrgPage8K(p + 1);
}

// Pages p .. p + 3 at $8000-$FFFF.
inline void Mapper_Prg32K(uint32_t p) {
    Mapper_Prg8000(p);
    Mapper_PrgC000(p + 2);
}

// Power-on layout: the first 16 KB at $8000, the last 16 KB at $C000.
inline void Mapper_PrgFirstLast() {
    Mapper_Prg8000(0);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
}

// The last 32 KB of the image at $8000-$FFFF.
inline void Board_PrgLast32K() {
    ROMBANK0 = PrgLastPage8K(3);
    ROMBANK1 = PrgLastPage8K(2);
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
}

// --- Pattern slots (PPU $0000-$1FFF = slots 0-7). ---

// Pattern slots first .. first + count - 1 = pattern ROM pages q, q + 1, ..., then the decoded
// cache refreshed. Without pattern ROM the slots keep their pattern RAM pages.
inline void Mapper_Chr(int first, int count, uint32_t q) {
    for (int i = 0; i < count; ++i) ChrBank1K(first + i, q + static_cast<uint32_t>(i));
    Ombrix_SetupChr();
}

// Power-on pattern pages 0-7; an image with pattern RAM keeps the pages the reset gave it.
inline void Mapper_ChrPowerOn() {
    if (C8() != 0) Mapper_Chr(0, 8, 0);
}

// --- Install and state. ---

// Every hook back to its default with the board's own init recorded, $6000 on cartridge RAM,
// idle interrupt wiring, and an empty state list for the init to fill.
inline void Board_Install(MapperInitFunc init) {
    Mapper_InstallDefaults();
    MapperInit = init;
    SRAMBANK = SRAM;
    K6502_Set_Int_Wiring(1, 1);
    Snapshot_ClearBoard();
}

// The older install step: the same without the wiring and the state list.
inline void Mapper_Install(MapperInitFunc init) {
    Mapper_InstallDefaults();
    MapperInit = init;
    SRAMBANK = SRAM;
}

// A board global into the save-state list, under its own name (scalars, arrays, structs).
#define BOARD_STATE(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Block, &(var), sizeof(var))
// A board's pointer into ROM, VROM, PPURAM, SRAM, RAM or a BOARD_MEMORY.
#define BOARD_POINTER(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Pointer, &(var), 0)
// A board-owned memory (an array) that bank pointers may point into.
#define BOARD_MEMORY(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Memory, (var), sizeof(var))

}  // namespace ombrix
