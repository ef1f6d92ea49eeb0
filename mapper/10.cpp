// Board 10: board 9's pattern latches with a 16 KB program bank at $8000.
#include "mapper/latch.h"

namespace ombrix {

struct Map10_State {
    uint8_t Latch3[3];  // pattern slots 0-3: the $FD bank, the $FE bank, the state
    uint8_t Latch4[3];  // pattern slots 4-7, the same
};
static Map10_State Map10;
static uint8_t (&latch3)[3] = Map10.Latch3;
static uint8_t (&latch4)[3] = Map10.Latch4;

// Banks are multiples of 4 up to 252 and states $FD/$FE; Map10_Check holds each to its own.
static constexpr StateField Map10_Fields[] = {
    STATE_VALUE(Map10_State, Latch3, "latch3", 0, LATCH_FE),
    STATE_VALUE(Map10_State, Latch4, "latch4", 0, LATCH_FE),
};

static const char *Map10_Check(const void *candidate) {
    const Map10_State *c = static_cast<const Map10_State *>(candidate);
    if (!Latch_Possible(c->Latch3)) return "latch3";
    if (!Latch_Possible(c->Latch4)) return "latch4";
    return nullptr;
}

static void Map10_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0xA000: Board_Prg8000((Board_Mod(byData, P16()) * 2) & 0xFE); break;
        case 0xB000: Latch_WriteBank(latch3, 0, LATCH_FD, 0, byData); break;
        case 0xC000: Latch_WriteBank(latch3, 1, LATCH_FE, 0, byData); break;
        case 0xD000: Latch_WriteBank(latch4, 0, LATCH_FD, 4, byData); break;
        case 0xE000: Latch_WriteBank(latch4, 1, LATCH_FE, 4, byData); break;
        case 0xF000: Ombrix_Mirroring((byData & 1) ^ 1); break;
        default: break;
    }
}

static void Map10_PPU(uint16_t wAddr) { Latch_Fetch(wAddr, latch3, latch4); }

// A report changes only its half's latch (and that half's slots): see Latch_Fetch.
static const WatchedLatch Map10_Latches = {{Map10.Latch3, Map10.Latch4}, sizeof Map10.Latch3};

// Needs a loaded image; the first and last 16 KB, pattern pages 0-7, both latches at $FE.
void Map10_Init() {
    Board_Install(Map10_Init);
    MapperWrite = Map10_Write;
    MapperPPU = Map10_PPU;
    Mapper_WatchFetches(Map10_PPU, LatchTiles.tiles, &Map10_Latches);
    Latch_PowerOn(latch3);
    Latch_PowerOn(latch4);
    BOARD_STRUCT_CHECKED(Map10, Map10_Fields, Map10_Check);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
