// Board 95: the register file of the scanline-counter board without its counter, with
// mirroring taken from bit 5 of the pattern register values.
#include "mapper/95.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

uint8_t Map95_Regs;
uint32_t Map95_Prg0, Map95_Prg1;
uint32_t Map95_Chr01, Map95_Chr23;
uint32_t Map95_Chr4, Map95_Chr5, Map95_Chr6, Map95_Chr7;

namespace {

constexpr uint8_t kSelectPrgSwap = 0x40;  // first switchable page at $C000
constexpr uint8_t kSelectChrSwap = 0x80;  // 2 KB banks in the upper pattern half

void ApplyPattern() {
    if (C8() == 0) return;
    uint32_t pairs[4] = {Map95_Chr01, Map95_Chr01 + 1, Map95_Chr23, Map95_Chr23 + 1};
    uint32_t singles[4] = {Map95_Chr4, Map95_Chr5, Map95_Chr6, Map95_Chr7};
    bool swap = (Map95_Regs & kSelectChrSwap) != 0;
    for (int i = 0; i < 4; ++i) {
        ChrBank1K(i, Mapper_Mod(swap ? singles[i] : pairs[i], C1()));
        ChrBank1K(4 + i, Mapper_Mod(swap ? pairs[i] : singles[i], C1()));
    }
    Ombrix_SetupChr();
}

void ApplyProgram() {
    uint8_t *prg0 = PrgPage8K(Mapper_Mod(Map95_Prg0, P8()));
    uint8_t *second_last = PrgLastPage8K(1);
    bool swap = (Map95_Regs & kSelectPrgSwap) != 0;
    ROMBANK0 = swap ? second_last : prg0;
    ROMBANK1 = PrgPage8K(Mapper_Mod(Map95_Prg1, P8()));
    ROMBANK2 = swap ? prg0 : second_last;
    ROMBANK3 = PrgLastPage8K(0);
}

void WritePatternRegister(uint8_t byData) {
    // An image with pattern RAM has no pattern registers to keep.
    if (C8() == 0) return;
    switch (Map95_Regs & 7) {
        case 0: Map95_Chr01 = byData & 0xFEu; break;
        case 1: Map95_Chr23 = byData & 0xFEu; break;
        case 2: Map95_Chr4 = byData; break;
        case 3: Map95_Chr5 = byData; break;
        case 4: Map95_Chr6 = byData; break;
        case 5: Map95_Chr7 = byData; break;
    }
    ApplyPattern();
}

void WriteData(uint8_t byData) {
    // The pattern registers 0-5 also drive the name-table line from bit 5.
    if (Map95_Regs < 6) {
        Ombrix_Mirroring((byData & 0x20) ? 2 : 3);
        byData &= 0x1F;
    }
    switch (Map95_Regs & 7) {
        case 6:
            Map95_Prg0 = byData;
            ApplyProgram();
            break;
        case 7:
            Map95_Prg1 = byData;
            ApplyProgram();
            break;
        default: WritePatternRegister(byData); break;
    }
}

}  // namespace

void Map95_Init() {
    Mapper_InstallDefaults();
    MapperInit = Map95_Init;
    MapperWrite = Map95_Write;
    bool chr = C8() != 0;
    Map95_Regs = 0;
    Map95_Prg0 = 0;
    Map95_Prg1 = 1;
    Map95_Chr01 = 0;
    Map95_Chr23 = chr ? 2 : 0;
    Map95_Chr4 = chr ? 4 : 0;
    Map95_Chr5 = chr ? 5 : 0;
    Map95_Chr6 = chr ? 6 : 0;
    Map95_Chr7 = chr ? 7 : 0;
    SRAMBANK = SRAM;
    ROMBANK0 = PrgPage8K(0);
    ROMBANK1 = PrgPage8K(Mapper_Mod(1, P8()));
    ROMBANK2 = PrgLastPage8K(1);
    ROMBANK3 = PrgLastPage8K(0);
    ApplyPattern();
    K6502_Set_Int_Wiring(1, 1);
}

void Map95_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xE001) {
        case 0x8000:
            Map95_Regs = byData;
            ApplyPattern();
            ApplyProgram();
            break;
        case 0x8001: WriteData(byData); break;
        default: break;
    }
}

}  // namespace ombrix
