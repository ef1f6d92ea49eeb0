// Board 243: a register file at $4100/$4101 whose pattern bank is spread over three registers.
#include "mapper/board.h"

namespace ombrix {

struct Map243_State {
    uint8_t Regs[4];  // [0] register number, [1]-[3] pattern bank bits (0-1, 0 or 2, 0-12)
};
static Map243_State Map243;
static auto &Map243_Regs = Map243.Regs;

static constexpr StateField Map243_Fields[] = {
    STATE_VALUE(Map243_State, Regs, "Map243_Regs", 0, 255),
};

// A candidate's pattern bank registers beyond the bits their writes keep: the field's name, or
// null. The register number beside them may be any byte, so the field's range cannot say it.
static const char *Map243_Check(const void *candidate) {
    const auto *c = static_cast<const Map243_State *>(candidate);
    bool inside = c->Regs[1] <= 1 && c->Regs[2] <= 2 && c->Regs[3] <= 12;
    return inside ? nullptr : "Map243_Regs";
}

// The images with more than 64 KB of pattern ROM use register 2's bit as well, in 8 KB units.
static void Map243_Set_PPU_Banks() {
    uint32_t q = C1() <= 64 ? ((Map243_Regs[2] + Map243_Regs[3]) << 2) & 0x7F8
                            : ((Map243_Regs[2] + Map243_Regs[1] + Map243_Regs[3]) << 3) & 0x7F8;
    Board_Chr(0, 8, q);
}

static void Map243_Apu(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x4100) {
        Map243_Regs[0] = byData;
        return;
    }
    if (wAddr != 0x4101) return;
    switch (Map243_Regs[0] & 7) {
        case 0:
        case 4:
        case 7: Map243_Regs[2] = (byData << 1) & 2; break;
        case 2: Map243_Regs[1] = byData & 1; break;
        case 6: Map243_Regs[3] = (byData << 2) & 0xC; break;
        case 5: Board_Prg32K(4u * byData); break;
        default: break;
    }
    Map243_Set_PPU_Banks();
}

// Needs a loaded image; registers 0, the first 32 KB, pattern pages 0-7.
void Map243_Init() {
    Board_Install(Map243_Init);
    MapperApu = Map243_Apu;
    for (uint8_t &reg : Map243_Regs) reg = 0;
    BOARD_STRUCT_CHECKED(Map243, Map243_Fields, Map243_Check);
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
