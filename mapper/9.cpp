// Board 9: an 8 KB program bank at $8000 and the pattern latches flipped by tiles $FD/$FE.
#include "mapper/latch.h"

namespace ombrix {

struct Map9_State {
    uint8_t Latch1[3];  // pattern slots 0-3: the $FD bank, the $FE bank, the state
    uint8_t Latch2[3];  // pattern slots 4-7, the same
};
static Map9_State Map9;
static uint8_t (&latch1)[3] = Map9.Latch1;
static uint8_t (&latch2)[3] = Map9.Latch2;

// Banks are multiples of 4 up to 252 and states $FD/$FE; Map9_Check holds each to its own.
static constexpr StateField Map9_Fields[] = {
    STATE_VALUE(Map9_State, Latch1, "latch1", 0, LATCH_FE),
    STATE_VALUE(Map9_State, Latch2, "latch2", 0, LATCH_FE),
};

static const char *Map9_Check(const void *candidate) {
    const Map9_State *c = static_cast<const Map9_State *>(candidate);
    if (!Latch_Possible(c->Latch1)) return "latch1";
    if (!Latch_Possible(c->Latch2)) return "latch2";
    return nullptr;
}

static void Map9_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0xA000: Board_Prg8K(0, Board_Mod8(byData, P8())); break;
        case 0xB000: Latch_WriteBank(latch1, 0, LATCH_FD, 0, byData); break;
        case 0xC000: Latch_WriteBank(latch1, 1, LATCH_FE, 0, byData); break;
        case 0xD000: Latch_WriteBank(latch2, 0, LATCH_FD, 4, byData); break;
        case 0xE000: Latch_WriteBank(latch2, 1, LATCH_FE, 4, byData); break;
        case 0xF000: Ombrix_Mirroring((byData & 1) ^ 1); break;
        default: break;
    }
}

static void Map9_PPU(uint16_t wAddr) { Latch_Fetch(wAddr, latch1, latch2); }

// A report changes only its half's latch (and that half's slots): see Latch_Fetch.
static const WatchedLatch Map9_Latches = {{Map9.Latch1, Map9.Latch2}, sizeof Map9.Latch1};

// Needs a loaded image; page 0 over the last 24 KB, pattern pages 0-7, both latches at $FE.
void Map9_Init() {
    Board_Install(Map9_Init);
    MapperWrite = Map9_Write;
    MapperPPU = Map9_PPU;
    Mapper_WatchFetches(Map9_PPU, LatchTiles.tiles, &Map9_Latches);
    Latch_PowerOn(latch1);
    Latch_PowerOn(latch2);
    BOARD_STRUCT_CHECKED(Map9, Map9_Fields, Map9_Check);
    // Three fixed windows: the last 24 KB of the image.
    Board_Prg8K(0, 0);
    Board_PrgLast8K(1, 2);
    Board_PrgLast8K(2, 1);
    Board_PrgLast8K(3, 0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
