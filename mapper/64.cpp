// Board 64: a selected register file of 1 KB and 2 KB pattern banks and three program banks.
#include "mapper/64.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

uint8_t Map64_Cmd;
uint8_t Map64_Prg;
uint8_t Map64_Chr;

namespace {

// Pattern registers 0-5 and 8-9: first slot and page count, by the pattern layout bit.
struct PatternTarget {
    int slot[2];
    int pages;
};
constexpr PatternTarget kPattern[10] = {
    {{0, 4}, 2}, {{2, 6}, 2}, {{4, 0}, 1}, {{5, 1}, 1}, {{6, 2}, 1},
    {{7, 3}, 1}, {{0, 0}, 0}, {{0, 0}, 0}, {{1, 1}, 1}, {{3, 3}, 1},
};

void WritePattern(const PatternTarget &target, uint8_t byData) {
    uint8_t q = Mapper_Mod8(byData, C1());
    int slot = target.slot[Map64_Chr ? 1 : 0];
    for (int i = 0; i < target.pages; ++i) ChrBank1K(slot + i, q + i);
    Ombrix_SetupChr();
}

// Program registers 6, 7 and 15, by the program layout bit.
uint8_t **ProgramWindow(uint8_t byCmd) {
    switch (byCmd) {
        case 6: return Map64_Prg ? &ROMBANK1 : &ROMBANK0;
        case 7: return Map64_Prg ? &ROMBANK2 : &ROMBANK1;
        case 15: return Map64_Prg ? &ROMBANK0 : &ROMBANK2;
        default: return nullptr;
    }
}

void WriteData(uint8_t byData) {
    if (Map64_Cmd < 10 && kPattern[Map64_Cmd].pages != 0) {
        WritePattern(kPattern[Map64_Cmd], byData);
    } else if (uint8_t **window = ProgramWindow(Map64_Cmd)) {
        *window = PrgPage8K(Mapper_Mod8(byData, P8()));
    }
    // Registers 10-14 are not wired.
}

}  // namespace

void Map64_Init() {
    Mapper_InstallDefaults();
    MapperInit = Map64_Init;
    MapperWrite = Map64_Write;
    Map64_Cmd = 0;
    Map64_Prg = 0;
    Map64_Chr = 0;
    SRAMBANK = SRAM;
    ROMBANK0 = ROMBANK1 = ROMBANK2 = ROMBANK3 = PrgLastPage8K(0);
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map64_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr == 0x8000) {
        Map64_Cmd = byData & 0x0F;
        Map64_Prg = (byData >> 6) & 1;
        Map64_Chr = byData >> 7;
    } else if (wAddr == 0x8001) {
        WriteData(byData);
    } else if ((wAddr & 0xF000) == 0xA000) {
        Ombrix_Mirroring(byData & 1);
    }
}

}  // namespace ombrix
