// Board 75: three 8 KB program registers and two 4 KB pattern banks whose top bit sits apart.
#include "mapper/75.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

uint8_t Map75_Regs[2];

namespace {

// Half 0 is slots 0-3, half 1 slots 4-7. The bank number is not reduced: a bank beyond the
// image wraps inside it through the page function.
void SetHalf(int half) {
    for (int i = 0; i < 4; ++i) ChrBank1K(4 * half + i, 4u * Map75_Regs[half] + i);
}

void WriteLowBits(int half, uint8_t byData) {
    Map75_Regs[half] = static_cast<uint8_t>((byData & 0x0F) | (Map75_Regs[half] & 0x10));
    SetHalf(half);
    Ombrix_SetupChr();
}

// $9000: mirroring and the top bit of both pattern banks.
void WriteControl(uint8_t byData) {
    Ombrix_Mirroring((byData & 1) ? 0 : 1);
    Map75_Regs[0] = static_cast<uint8_t>(((byData & 2) << 3) | (Map75_Regs[0] & 0x0F));
    Map75_Regs[1] = static_cast<uint8_t>(((byData & 4) << 2) | (Map75_Regs[1] & 0x0F));
    SetHalf(0);
    SetHalf(1);
    Ombrix_SetupChr();
}

}  // namespace

void Map75_Init() {
    Mapper_InstallDefaults();
    MapperInit = Map75_Init;
    MapperWrite = Map75_Write;
    // Power-on bank numbers; the pattern pages themselves start at the first 8 KB.
    Map75_Regs[0] = 0;
    Map75_Regs[1] = 1;
    SRAMBANK = SRAM;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map75_Write(uint16_t wAddr, uint8_t byData) {
    uint8_t *page = PrgPage8K(Mapper_Mod8(byData, P8()));
    switch (wAddr & 0xF000) {
        case 0x8000: ROMBANK0 = page; break;
        case 0xA000: ROMBANK1 = page; break;
        case 0xC000: ROMBANK2 = page; break;
        case 0x9000: WriteControl(byData); break;
        case 0xE000: WriteLowBits(0, byData); break;
        case 0xF000: WriteLowBits(1, byData); break;
        default: break;
    }
}

}  // namespace ombrix
