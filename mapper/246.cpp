// Board 246: program and 2 KB pattern registers at $6000-$6007.
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

void Map246_Init();
void Map246_Sram(uint16_t wAddr, uint8_t byData);

namespace {

uint8_t **const kWindows[4] = {&ROMBANK0, &ROMBANK1, &ROMBANK2, &ROMBANK3};

void WriteProgram(uint32_t window, uint8_t byData) {
    *kWindows[window] = PrgPage8K(Mapper_Mod(4u * byData + window, P8()));
}

// Each page wraps into the image on its own (ChrBank1K).
void WritePatternPair(int slot, uint8_t byData) { Mapper_Chr(slot, 2, 2u * byData); }

}  // namespace

void Map246_Init() {
    Mapper_Install(Map246_Init);
    MapperSram = Map246_Sram;
    // Only the program windows: the pattern slots keep the pages the reset gave them until
    // the game writes its pattern registers.
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

void Map246_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x6000 || wAddr > 0x6007) return;
    uint32_t offset = wAddr - 0x6000u;
    if (offset < 4) WriteProgram(offset, byData);
    else WritePatternPair(2 * static_cast<int>(offset - 4), byData);
}

}  // namespace ombrix
