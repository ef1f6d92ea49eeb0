// Board 122: a latch at $6000 with two 4 KB pattern banks; the program is fixed.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map122_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x6000) return;
    uint8_t low = Mapper_Mod8(4u * (byData & 7), C1());
    uint8_t high = Mapper_Mod8(4u * ((byData >> 4) & 7), C1());
    for (int i = 0; i < 4; ++i) {
        ChrBank1K(i, low + static_cast<uint32_t>(i));
        ChrBank1K(4 + i, high + static_cast<uint32_t>(i));
    }
    Ombrix_SetupChr();
}

// The pattern entries stay on pattern RAM until the first write.
void Map122_Init() {
    Mapper_Install(Map122_Init);
    MapperSram = Map122_Sram;
    Mapper_Prg32K(0);
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
