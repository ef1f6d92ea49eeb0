// Board 251: a register file like board 4's, confined to a block chosen by four block
// registers written through $6000 after an unlock at $A001.
#include "mapper/board.h"

namespace ombrix {

struct Map251_State {
    // [0]-[7] data, [8] command, [9] block write enable (0-1), [10] next block register (0-3)
    uint8_t Reg[11];
    uint8_t Breg[4];  // [0] unused, [1] outer base, [2] pattern mask bits, [3] program mask bits
};
static Map251_State Map251;
static auto &Map251_Reg = Map251.Reg;
static auto &Map251_Breg = Map251.Breg;

static constexpr StateField Map251_Fields[] = {
    STATE_VALUE(Map251_State, Reg, "Map251_Reg", 0, 255),
    STATE_VALUE(Map251_State, Breg, "Map251_Breg", 0, 255),
};

// A candidate's block write enable beyond 0-1 or block index beyond 0-3: the field's name, or
// null. The data and command bytes beside them may be any value.
static const char *Map251_Check(const void *candidate) {
    const auto *c = static_cast<const Map251_State *>(candidate);
    return c->Reg[9] <= 1 && c->Reg[10] <= 3 ? nullptr : "Map251_Reg";
}

constexpr uint8_t kMap251PrgSwap = 0x40;  // command bit 6: $8000 and $C000 trade places
constexpr uint8_t kMap251ChrSwap = 0x80;  // command bit 7: the 2 KB pairs move to $1000

static void Map251_Set_Banks() {
    uint8_t command = Map251_Reg[8];
    uint32_t base = static_cast<uint32_t>(Map251_Breg[1]) << 4;
    uint32_t mask = (static_cast<uint32_t>(Map251_Breg[2]) << 4) | 0x0F;
    uint32_t r[6];
    for (int i = 0; i < 6; ++i) r[i] = (Map251_Reg[i] | base) & mask;
    const uint32_t pairs[4] = {r[0], r[0] + 1, r[1], r[1] + 1};
    const uint32_t singles[4] = {r[2], r[3], r[4], r[5]};
    int pair_slot = command & kMap251ChrSwap ? 4 : 0;
    for (int i = 0; i < 4; ++i) {
        Board_SetChrSlot1K(pair_slot + i, pairs[i]);
        Board_SetChrSlot1K((pair_slot ^ 4) + i, singles[i]);
    }
    Board_RefreshPatterns();

    uint32_t m = ~static_cast<uint32_t>(Map251_Breg[3]) & 0x3F, hi = Map251_Breg[1];
    uint32_t a = (m & Map251_Reg[6]) | hi, b = (m & Map251_Reg[7]) | hi, last = m | hi;
    uint32_t fixed = (m | hi) & (P8() - 1);
    bool swap = command & kMap251PrgSwap;
    Board_Prg8K(0, swap ? fixed : a);
    Board_Prg8K(1, b);
    Board_Prg8K(2, swap ? a : fixed);
    Board_Prg8K(3, last);
}

static void Map251_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xE001) {
        case 0x8000:
            Map251_Reg[8] = byData;
            Map251_Set_Banks();
            break;
        case 0x8001:
            Map251_Reg[Map251_Reg[8] & 7] = byData;
            Map251_Set_Banks();
            break;
        case 0xA001:
            // Bit 7 (re)starts the block-register sequence; clear, it freezes them.
            if (byData & 0x80) Map251_Reg[10] = 0;
            Map251_Reg[9] = byData & 0x80 ? 1 : 0;
            break;
        default: break;
    }
}

static void Map251_Sram(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xE001) != 0x6000 || Map251_Reg[9] == 0) return;
    Map251_Breg[Map251_Reg[10] & 3] = byData;
    if (++Map251_Reg[10] < 4) return;
    Map251_Reg[10] = 0;
    Map251_Set_Banks();
}

// Needs a loaded image; all registers 0, the first and last 16 KB, vertical mirroring; the
// pattern slots stay as the reset left them until the first command.
void Map251_Init() {
    Board_Install(Map251_Init);
    MapperWrite = Map251_Write;
    MapperSram = Map251_Sram;
    for (uint8_t &r : Map251_Reg) r = 0;
    for (uint8_t &r : Map251_Breg) r = 0;
    BOARD_STRUCT_CHECKED(Map251, Map251_Fields, Map251_Check);
    Board_PrgFirstLast();
    Ombrix_Mirroring(MIRROR_VERTICAL);
}

}  // namespace ombrix
