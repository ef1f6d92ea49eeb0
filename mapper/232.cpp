// Board 232: an outer 64 KB block at $9000 and an inner 16 KB bank at $A000-$FFFF; $C000
// shows the block's last 16 KB.
#include "mapper/board.h"

namespace ombrix {

struct Map232_State {
    uint8_t Regs[2];  // [0] outer block (0, 4, 8 or 12: a multiple of 4 banks), [1] inner bank 0-3
};
static Map232_State Map232;
static auto &Map232_Regs = Map232.Regs;

static constexpr StateField Map232_Fields[] = {
    STATE_VALUE(Map232_State, Regs, "Map232_Regs", 0, 12),
};

// A candidate's inner bank beyond its two bits: the field's name, or null. The outer block
// beside it reaches 12, so the field's range cannot say it.
static const char *Map232_Check(const void *candidate) {
    const auto *c = static_cast<const Map232_State *>(candidate);
    return c->Regs[1] <= 3 ? nullptr : "Map232_Regs";
}

static void Map232_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x9000) {
        Map232_Regs[0] = (byData >> 1) & 0x0C;
    } else if (wAddr >= 0xA000) {
        Map232_Regs[1] = byData & 3;
    }
    // Every write re-applies the banks, also those that store nothing.
    Board_Prg8000(2u * (Map232_Regs[0] | Map232_Regs[1]));
    Board_PrgC000(2u * (Map232_Regs[0] | 3u));
}

// Needs a loaded image; registers at their power-on values, the first and last 16 KB.
void Map232_Init() {
    Board_Install(Map232_Init);
    MapperWrite = Map232_Write;
    Map232_Regs[0] = 0x0C;
    Map232_Regs[1] = 0;
    BOARD_STRUCT_CHECKED(Map232, Map232_Fields, Map232_Check);
    Board_PrgFirstLast();
}

}  // namespace ombrix
