// Board 249: board 4's registers without mode bits, whose bank numbers a $5000 switch scrambles.
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map249_State {
    uint8_t Reg[8];       // last value of each register; [0] is the bank select
    uint8_t Spdata;       // 1: bank-data values arrive scrambled
    uint8_t IRQ_Enable;   // 1: the counter counts and requests
    uint8_t IRQ_Counter;  // the line counter
    uint8_t IRQ_Latch;    // its reload value
    uint8_t IRQ_Request;  // 0xFF: the request held until a counter register write
};
static Map249_State Map249;
static auto &Map249_Reg = Map249.Reg;
static uint8_t &Map249_Spdata = Map249.Spdata;
static uint8_t &Map249_IRQ_Enable = Map249.IRQ_Enable;
static uint8_t &Map249_IRQ_Counter = Map249.IRQ_Counter;
static uint8_t &Map249_IRQ_Latch = Map249.IRQ_Latch;
static uint8_t &Map249_IRQ_Request = Map249.IRQ_Request;

static constexpr StateField Map249_Fields[] = {
    STATE_VALUE(Map249_State, Reg, "Map249_Reg", 0, 255),
    STATE_VALUE(Map249_State, Spdata, "Map249_Spdata", 0, 1),
    STATE_VALUE(Map249_State, IRQ_Enable, "Map249_IRQ_Enable", 0, 1),
    STATE_VALUE(Map249_State, IRQ_Counter, "Map249_IRQ_Counter", 0, 255),
    STATE_VALUE(Map249_State, IRQ_Latch, "Map249_IRQ_Latch", 0, 255),
    STATE_VALUE(Map249_State, IRQ_Request, "Map249_IRQ_Request", 0, 255),
};

// Result bit i takes value bit from[i].
static uint8_t Map249_Move(uint8_t v, const int (&from)[8]) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i) r = static_cast<uint8_t>(r | (((v >> from[i]) & 1) << i));
    return r;
}

static uint8_t Map249_ChrScramble(uint8_t v) {
    static const int kFrom[8] = {0, 1, 3, 7, 6, 2, 4, 5};
    return Map249_Move(v, kFrom);
}

// Program values below $20 move five bits; the rest go through the pattern scramble.
static uint8_t Map249_PrgScramble(uint8_t v) {
    if (v >= 0x20) return Map249_ChrScramble(static_cast<uint8_t>(v - 0x20));
    static const int kFrom[8] = {0, 4, 3, 1, 2, 5, 6, 7};
    return Map249_Move(v, kFrom) & 0x1F;
}

static void Map249_WriteBankData(uint8_t byData) {
    int target = Map249_Reg[0] & 7;
    if (target >= 6) {
        Board_Prg8K(target - 6, Map249_Spdata ? Map249_PrgScramble(byData) : byData);
        return;
    }
    uint8_t v = Map249_Spdata ? Map249_ChrScramble(byData) : byData;
    if (target < 2) {
        Board_SetChrSlot1K(2 * target, v & 0xFE);
        Board_Chr(2 * target + 1, 1, v | 1);
    } else {
        Board_Chr(target + 2, 1, v);
    }
}

static void Map249_Write(uint16_t wAddr, uint8_t byData) {
    // Only the pages $80, $88, $A0, $A8, $C0, $C8, $E0 and $E8 are wired, each with A0; the
    // $x8 page answers as its $x0 twin.
    if (((wAddr >> 8) & 0x17) != 0) return;
    uint16_t high = wAddr & 0xF701;
    Map249_Reg[Mmc3like_RecordIndex(high)] = byData;
    switch (high) {
        case 0x8000: break;
        case 0x8001: Map249_WriteBankData(byData); return;
        case 0xA000: Mmc3like_WriteMirroring(byData); return;
        case 0xA001: return;
        case 0xC000: Map249_IRQ_Counter = byData; break;
        case 0xC001: Map249_IRQ_Latch = byData; break;
        case 0xE000: Map249_IRQ_Enable = 0; break;
        default: Map249_IRQ_Enable = 1; break;
    }
    if (high != 0x8000) Map249_IRQ_Request = 0;
}

// $5000: 0 turns the scramble off, 2 on; other values leave it.
static void Map249_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x5000) return;
    if (byData == 0)
        Map249_Spdata = 0;
    else if (byData == 2)
        Map249_Spdata = 1;
}

static void Map249_HSync() {
    Mmc3like_LineZero(Map249_IRQ_Enable, Map249_IRQ_Counter, Map249_IRQ_Latch, Map249_IRQ_Request);
}

void Map249_Init() {
    Board_Install(Map249_Init);
    MapperWrite = Map249_Write;
    MapperApu = Map249_Apu;
    MapperHSync = Map249_HSync;
    for (uint8_t &reg : Map249_Reg) reg = 0;
    Map249_Spdata = 0;
    Map249_IRQ_Enable = Map249_IRQ_Counter = Map249_IRQ_Latch = Map249_IRQ_Request = 0;
    BOARD_STRUCT(Map249, Map249_Fields);
    Board_PrgFirstLast();
    Board_ChrPowerOn();
}

}  // namespace ombrix
