// Board 185: pattern ROM that the latch can disable; disabled, every pattern fetch reads $FF.
#include <cstring>
#include "mapper/board.h"

namespace ombrix {

static uint8_t Map185_Dummy_Chr_Rom[0x400];

static void Map185_Write(uint16_t, uint8_t byData) {
    // Disabling pattern ROM only means something on images that have it; pattern RAM stays.
    if (VROM == nullptr || C1() == 0) return;
    if (byData & 3) {
        Mapper_Chr(0, 8, 0);
        return;
    }
    for (int i = 0; i < 8; ++i) PPUBANK[i] = Map185_Dummy_Chr_Rom;
    Ombrix_SetupChr();
}

// Needs a loaded image; the first 32 KB, the $FF page filled, pattern slots left as they are.
void Map185_Init() {
    Board_Install(Map185_Init);
    MapperWrite = Map185_Write;
    std::memset(Map185_Dummy_Chr_Rom, 0xFF, sizeof Map185_Dummy_Chr_Rom);
    BOARD_MEMORY(Map185_Dummy_Chr_Rom);
    Mapper_Prg32K(0);
    // The pattern slots keep the reset's pattern RAM pages until the game's first write.
}

}  // namespace ombrix
