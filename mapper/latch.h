// The pattern latch of boards 9 and 10: two candidate 4 KB banks per pattern half, and the
// tile last drawn ($FD or $FE) deciding which one the half shows.
#pragma once
#include <cstdint>
#include "mapper/board.h"

namespace ombrix {

// Latch layout: [0] first page shown in state $FD, [1] in state $FE, [2] the state.
constexpr uint8_t LATCH_FD = 0xFD;
constexpr uint8_t LATCH_FE = 0xFE;

// Power-on latch: both banks at page 0, state $FE.
inline void Latch_PowerOn(uint8_t latch[3]) {
    latch[0] = 0;
    latch[1] = 0;
    latch[2] = LATCH_FE;
}

// Whether a latch holds what the board can give it: banks on a 4 KB boundary (a 4 KB bank
// is four 1 KB pages from a multiple of four) and the state $FD or $FE. Needs 3 bytes.
inline bool Latch_Possible(const uint8_t latch[3]) {
    return (latch[0] & 3) == 0 && (latch[1] & 3) == 0 &&
           (latch[2] == LATCH_FD || latch[2] == LATCH_FE);
}

// Stores the bank of state `state` from a register value: ((v mod (2 x C8)) x 4) & $FC, kept in
// 8 bits; the half starting at `first` slot shows it at once if the latch is in that state.
inline void Latch_WriteBank(uint8_t latch[3], int which, uint8_t state, int first, uint8_t byData) {
    latch[which] = static_cast<uint8_t>((Board_Mod(byData, 2 * C8()) * 4) & 0xFC);
    if (latch[2] == state) Board_Chr(first, 4, latch[which]);
}

// A background row fetched from the half at `first`: tile $FD or $FE flips the latch and shows
// that state's bank from the next tile on. `wAddr` is the pattern address of the row drawn.
inline void Latch_Fetch(uint16_t wAddr, uint8_t latch1[3], uint8_t latch2[3]) {
    uint8_t *latch = nullptr;
    int first = 0;
    switch (wAddr & 0x3FF0) {
        case 0x0FD0:
        case 0x0FE0:
            latch = latch1;
            first = 0;
            break;
        case 0x1FD0:
        case 0x1FE0:
            latch = latch2;
            first = 4;
            break;
        default: return;
    }
    bool fd = (wAddr & 0x00F0) == 0x00D0;
    latch[2] = fd ? LATCH_FD : LATCH_FE;
    Board_Chr(first, 4, latch[fd ? 0 : 1]);
}

// The fetches Latch_Fetch acts on: tiles $FD and $FE of both pattern tables. A report touches
// only its half's latch and slots, and leaves them as the tile and the latch's two bank numbers
// say, which is what a WatchedLatch declares.
struct LatchTileTable {
    uint8_t tiles[2][256];
};
constexpr LatchTileTable MakeLatchTiles() {
    LatchTileTable t{};
    for (auto &table : t.tiles) table[LATCH_FD] = table[LATCH_FE] = 1;
    return t;
}
inline constexpr LatchTileTable LatchTiles = MakeLatchTiles();

}  // namespace ombrix
