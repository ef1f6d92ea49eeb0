// Everything a board file needs: the hooks, the page steps, name-table modes and state registry.
//
// Adding board N (CONTRIBUTING.md says the same at more length):
//   1. Copy a small board (mapper/2.cpp, mapper/7.cpp) to mapper/N.cpp. Hooks are `static`;
//      MapN_Init is declared for you from the list. State a test must see goes in mapper/N.h.
//   2. Add BOARD(N) to mapper/boards.def at its place in ascending order (README's list too).
//   3. Put its table rows in a tests/*_test.cpp file (as tests/discrete_boards_latch_test.cpp
//      does) as named BoardCase rows with BOARD_CASES(Suite, rows) (tests/support/board_case.h);
//      the sweep over MapperTable in tests/board_sweep_test.cpp covers the new board by itself.
// An init starts with Board_Install(MapN_Init) (defaults in all hooks, $6000 at cartridge RAM,
// idle interrupt wiring (1, 1), the board's state list cleared), installs its own hooks, gives
// its state its power-on values, registers it with BOARD_STRUCT, and sets its power-on layout
// with the page steps below. A board wired otherwise (66) overrides after.
//
// State: one struct, `struct MapN_State {...} MapN;` (a comment per field; the older names
// kept as aliases, `inline uint8_t &MapN_Regs = MapN.Regs;`), and beside it a constexpr table
// of its fields in order (core/statefields.h): STATE_VALUE with the range the registers can
// produce, STATE_POINTER with the bytes the pointer must reach (0: it may be null),
// STATE_MEMORY for board RAM that banks point into. BOARD_STRUCT(MapN, MapN_Fields) fails to
// compile when the table leaves a byte of the struct out, so no field goes unsaved or without
// its range; a state holding a value outside a range is refused by the field's name before
// anything changes. A rule a range cannot say (fields that must agree, a variant the image
// fixes) is a check: BOARD_STRUCT_CHECKED(MapN, MapN_Fields, check), check(candidate) giving
// the name of the field that breaks it, or null.
//
// Steps: program windows Board_Prg8K / Board_PrgLast8K (one window), Mapper_Prg8000 and
// Mapper_PrgC000 (16 KB), Mapper_Prg32K, Mapper_PrgFirstLast, Board_PrgLast32K; pattern slots
// Mapper_Chr (pattern ROM), Board_ChrRam (PPU memory), Board_ChrSlots (all eight at once),
// Mapper_ChrPowerOn. Every pattern step refreshes the decoded cache itself: no board calls
// Ombrix_SetupChr. Name tables: Ombrix_Mirroring(MIRROR_...).
//
// Reductions, by the words a board's page formulas are described with:
//   "each mod P8/C1" (per page)  nothing: the page functions wrap every page themselves.
//   "x mod P8" (base only)       nothing either: the pages counted on from the reduced base
//                                land where the wrap puts them.
//   "v mod P16/C8" (by unit)     nothing: (v mod U) x k + i is the wrap of k v + i.
//   "8-bit"                      Board_Mod8(x, N), or the formula's own & $FE, but only where
//                                the reduced page can reach 256 (a 2 x v or 8 x v page on a
//                                large image); below that the cut cannot change a page.
//   "not reduced"                nothing; the wrap still keeps the page inside the image.
// So a Board_Mod8, or an & $FE after a reduction, is a cut that bites on some image; an & $FE
// on the register value itself is the board's wiring (bit 0 not connected).
#pragma once
#include <cstdint>
#include <iterator>
#include <type_traits>
#include "core/statefields.h"
#include "core/snapshot.h"
#include "cpu/k6502.h"
#include "mapper/boards.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"

namespace ombrix {

// x mod n. A register selects a page beyond the image as often as not; an image without that
// memory (n = 0) gives page 0 instead of dividing by zero.
inline uint32_t Board_Mod(uint32_t x, uint32_t n) { return n ? x % n : 0; }

// The same reduction held in an 8-bit register, as the "8-bit" formulas keep their page.
inline uint8_t Board_Mod8(uint32_t x, uint32_t n) { return static_cast<uint8_t>(Board_Mod(x, n)); }

// --- Interrupts and counted lines. ---

// Asks the processor for an interrupt: one assertion, which the processor withdraws when it
// takes it. A board that holds its request until acknowledged calls this on every line the
// request stands.
inline void Board_RequestIrq() { IRQ_State = 0; }

// A line the scanline counters see: visible, with background or sprites shown.
inline bool Board_CountedLine() { return PPU_Scanline < 240 && (PPU_R1 & PPU_R1_RENDERING) != 0; }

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

// Window w (0-3) shows the program page n counted from the end (0 the last).
inline void Board_PrgLast8K(int w, uint32_t n) {
    uint8_t *page = PrgLastPage8K(n);
    switch (w & 3) {
        case 0: ROMBANK0 = page; break;
        case 1: ROMBANK1 = page; break;
        case 2: ROMBANK2 = page; break;
        default: ROMBANK3 = page; break;
    }
}

// Pages p and p + 1 at $8000/$A000.
inline void Board_Prg8000(uint32_t p) {
    ROMBANK0 = PrgPage8K(p);
    ROMBANK1 = PrgPage8K(p + 1);
}

// Pages p and p + 1 at $C000/$E000.
inline void Board_PrgC000(uint32_t p) {
    ROMBANK2 = PrgPage8K(p);
    ROMBANK3 = PrgPage8K(p + 1);
}

// Pages p .. p + 3 at $8000-$FFFF.
inline void Board_Prg32K(uint32_t p) {
    Board_Prg8000(p);
    Board_PrgC000(p + 2);
}

// Power-on layout: the first 16 KB at $8000, the last 16 KB at $C000.
inline void Board_PrgFirstLast() {
    Board_Prg8000(0);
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

// Pattern slot 0-7 on pattern ROM page n, without refreshing the decoded cache: for a board
// that sets several slots one by one and then calls Board_RefreshPatterns once. Without
// pattern ROM the slot keeps its pattern RAM page.
inline void Board_SetChrSlot1K(int slot, uint32_t n) { SetChrSlot1K(slot, n); }

// The decoded pattern cache brought up to the slots now in place.
inline void Board_RefreshPatterns() { Ombrix_SetupChr(); }

// Pattern slots first .. first + count - 1 = pattern ROM pages q, q + 1, ..., then the decoded
// cache refreshed. Without pattern ROM the slots keep their pattern RAM pages.
inline void Board_Chr(int first, int count, uint32_t q) {
    for (int i = 0; i < count; ++i) SetChrSlot1K(first + i, q + static_cast<uint32_t>(i));
    Ombrix_SetupChr();
}

// Pattern slots first .. first + count - 1 = PPU memory pages k, k + 1, ... (pattern RAM, and
// past page 7 the name-table pages: the boards that bank PPU memory reach all 16), refreshed.
inline void Board_ChrRam(int first, int count, uint32_t k) {
    for (int i = 0; i < count; ++i) PPUBANK[first + i] = PpuRamPage1K(k + static_cast<uint32_t>(i));
    Ombrix_SetupChr();
}

// All eight pattern slots from pattern ROM pages, refreshed once. Without pattern ROM the
// slots keep their pattern RAM pages.
inline void Board_ChrSlots(const uint32_t pages[8]) {
    for (int i = 0; i < 8; ++i) SetChrSlot1K(i, pages[i]);
    Ombrix_SetupChr();
}

// Power-on pattern pages 0-7; an image with pattern RAM keeps the pages the reset gave it.
inline void Board_ChrPowerOn() {
    if (C8() != 0) Board_Chr(0, 8, 0);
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

// TRANSITION: the older names, removed once every board and test uses the Board_ names.
inline uint32_t Mapper_Mod(uint32_t x, uint32_t n) { return Board_Mod(x, n); }
inline uint8_t Mapper_Mod8(uint32_t x, uint32_t n) { return Board_Mod8(x, n); }
inline void Mapper_Prg8000(uint32_t p) { Board_Prg8000(p); }
inline void Mapper_PrgC000(uint32_t p) { Board_PrgC000(p); }
inline void Mapper_Prg32K(uint32_t p) { Board_Prg32K(p); }
inline void Mapper_PrgFirstLast() { Board_PrgFirstLast(); }
inline void Mapper_Chr(int first, int count, uint32_t q) { Board_Chr(first, count, q); }
inline void Mapper_ChrPowerOn() { Board_ChrPowerOn(); }

// The board's state struct and its field table (core/statefields.h) into the save-state list;
// the table is checked at compile time to cover the struct. BOARD_STRUCT_CHECKED adds the
// struct's own rule (see StateStruct::check).
#define BOARD_STRUCT_CHECKED(var, table, check_fn)                                                \
    do {                                                                                          \
        STATE_TABLE_COVERS(std::remove_cvref_t<decltype(var)>, table);                            \
        ::ombrix::Snapshot_AddBoardStruct({#var, &(var), sizeof(var), (table),                    \
                                           static_cast<uint32_t>(std::size(table)), (check_fn)}); \
    } while (0)
#define BOARD_STRUCT(var, table) BOARD_STRUCT_CHECKED(var, table, nullptr)

// TRANSITION: the older registration, one global at a time, saved as a block of its own and
// checked for nothing but its size. Delete these three (and Snapshot_AddBoard) once every board
// registers a struct.
// A board global into the save-state list, under its own name (scalars, arrays, structs).
#define BOARD_STATE(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Block, &(var), sizeof(var))
// A board's pointer into ROM, VROM, PPURAM, SRAM, RAM or a BOARD_MEMORY.
#define BOARD_POINTER(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Pointer, &(var), 0)
// A board-owned memory (an array) that bank pointers may point into.
#define BOARD_MEMORY(var) \
    ::ombrix::Snapshot_AddBoard(#var, ::ombrix::SnapshotKind::Memory, (var), sizeof(var))

// Lets the game write the pattern ROM and puts the whole of it in the save state under the
// board's name for it (a literal): once written it is the game's memory, not the image's.
// Needs the image loaded.
inline void Board_WritablePatternRom(const char *name) {
    byVramWriteEnable = 1;
    if (VROM)
        ::ombrix::Snapshot_AddBoardBlock(name, VROM,
                                         static_cast<uint32_t>(NesHeader.VRomSize8K * 0x2000u));
}

}  // namespace ombrix
