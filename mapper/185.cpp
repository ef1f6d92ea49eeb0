// Board 185: pattern ROM that the latch can disable; disabled, every pattern fetch reads $FF.
#include <cstring>
#include "mapper/board.h"

namespace ombrix {

struct Map185_State {
    uint8_t Dummy_Chr_Rom[0x400];  // the $FF page every slot shows while pattern ROM is off
};
static Map185_State Map185;
static auto &Map185_Dummy_Chr_Rom = Map185.Dummy_Chr_Rom;

static constexpr StateField Map185_Fields[] = {
    STATE_MEMORY(Map185_State, Dummy_Chr_Rom, "Map185_Dummy_Chr_Rom"),
};

static void Map185_Write(uint16_t, uint8_t byData) {
    // Disabling pattern ROM only means something on images that have it; pattern RAM stays.
    if (VROM == nullptr || C1() == 0) return;
    if (byData & 3) {
        Board_Chr(0, 8, 0);
        return;
    }
    for (int i = 0; i < 8; ++i) PPUBANK[i] = Map185_Dummy_Chr_Rom;
    Board_RefreshPatterns();
}

// Needs a loaded image; the first 32 KB, the $FF page filled, pattern slots left as they are.
void Map185_Init() {
    Board_Install(Map185_Init);
    MapperWrite = Map185_Write;
    std::memset(Map185_Dummy_Chr_Rom, 0xFF, sizeof Map185_Dummy_Chr_Rom);
    BOARD_STRUCT(Map185, Map185_Fields);
    Board_Prg32K(0);
    // The pattern slots keep the reset's pattern RAM pages until the game's first write.
}

}  // namespace ombrix
