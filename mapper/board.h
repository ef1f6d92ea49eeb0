// Everything a board file needs: the hooks, the page steps, name-table modes, interrupts and
// the board's state struct.
//
// Adding board N (CONTRIBUTING.md says the same at more length):
//   1. Copy a small board (mapper/2.cpp without state, mapper/32.cpp with it) to mapper/N.cpp.
//      Hooks are `static`; MapN_Init is declared for you from the list. State a test must see
//      goes in mapper/N.h.
//   2. Add BOARD(N) to mapper/boards.def at its place in ascending order (README's list too).
//   3. Put its table rows in a tests/*_test.cpp file (as tests/discrete_boards_latch_test.cpp
//      does) as named BoardCase rows with BOARD_CASES(Suite, rows) (tests/support/board_case.h);
//      the sweep over MapperTable in tests/board_sweep_test.cpp covers the new board by itself,
//      and fails if the board's code ever puts a field outside its declared range.
// State: everything the board changes lives in one `struct MapN_State` (a comment per field)
// with one variable `MapN`; the old names stay as references the compiler folds. A constexpr
// StateField table (core/statefields.h) lists every field in order with its legal range and
// is checked at compile time to cover the struct; BOARD_STRUCT(MapN, MapN_Fields) registers it
// (BOARD_STRUCT_CHECKED adds a rule a range cannot say, such as a value the image fixes).
// An init starts with Board_Install(MapN_Init) (defaults in all hooks, $6000 at cartridge RAM,
// idle interrupt wiring (1, 1), the board's state list cleared), installs its own hooks, gives
// its fields their power-on values, registers its struct, and sets its power-on layout with the
// page steps below. A board wired otherwise (66) overrides after.
//
// Steps: program windows Board_Prg8K / Board_PrgLast8K (one window), Board_Prg8000 and
// Board_PrgC000 (16 KB), Board_Prg32K, Board_PrgFirstLast, Board_PrgLast32K; pattern slots
// Board_Chr (pattern ROM), Board_ChrRam (PPU memory), Board_ChrSlots (all eight at once),
// Board_ChrPowerOn, each refreshing the decoded cache itself; a board that sets slots one by one
// uses Board_SetChrSlot1K and then Board_RefreshPatterns once. Name tables:
// Ombrix_Mirroring(MIRROR_...). Interrupts: Board_RequestIrq; counted lines: Board_CountedLine.
// A few boards point a window at memory of their own (board RAM, a work-RAM page at $6000):
// they assign ROMBANKn, SRAMBANK or PPUBANK directly, to memory registered with their state.
//
// Reductions of page numbers:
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

// The decoded pattern cache brought up to the slots now in place.
inline void Board_RefreshPatterns() { Ombrix_SetupChr(); }

// Pattern slots first .. first + count - 1 = pattern ROM pages q, q + 1, ..., then the decoded
// cache refreshed. Without pattern ROM the slots keep their pattern RAM pages.
inline void Board_Chr(int first, int count, uint32_t q) {
    if (Board_PatternRomCurrent()) {
        for (int i = 0; i < count; ++i)
            Board_ShowRomPage(first + i, Board_RomPage1K(q + static_cast<uint32_t>(i)));
        return;
    }
    for (int i = 0; i < count; ++i) Board_SetChrSlot1K(first + i, q + static_cast<uint32_t>(i));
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
    if (Board_PatternRomCurrent()) {
        for (int i = 0; i < 8; ++i) Board_ShowRomPage(i, Board_RomPage1K(pages[i]));
        return;
    }
    for (int i = 0; i < 8; ++i) Board_SetChrSlot1K(i, pages[i]);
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
// Lets the game write the pattern ROM and puts the whole of it in the save state under the
// board's name for it (a literal): once written it is the game's memory, not the image's.
// Needs the image loaded.
inline void Board_WritablePatternRom(const char *name) {
    byVramWriteEnable = 1;
    if (VROM)
        ::ombrix::Snapshot_AddBoardBlock(name, VROM, static_cast<uint32_t>(VROM_Size8K * 0x2000u));
}

}  // namespace ombrix
