// Board 82: bank registers at $7EF0-$7EFC with a bit that swaps the two pattern halves.
#include "mapper/82.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

// Not set by the init: pattern writes after a reset follow the layout the previous run chose.
uint8_t Map82_Regs;

namespace {

// The slot a register names, moved to the other 4 KB half while the layout bit is set.
int Slot(int slot) { return Map82_Regs ? slot ^ 4 : slot; }

void WritePatternPair(int slot, uint8_t byData) {
    Mapper_Chr(Slot(slot), 2, Mapper_Mod8(byData & 0xFE, C1()));
}

void WritePattern(int slot, uint8_t byData) {
    Mapper_Chr(Slot(slot), 1, Mapper_Mod8(byData, C1()));
}

}  // namespace

void Map82_ClearCarriedState() { Map82_Regs = 0; }

void Map82_Init() {
    Mapper_Install(Map82_Init);
    MapperSram = Map82_Sram;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    Ombrix_Mirroring(1);
    K6502_Set_Int_Wiring(1, 1);
}

void Map82_Sram(uint16_t wAddr, uint8_t byData) {
    if (wAddr < 0x7EF0 || wAddr > 0x7EFC) return;
    uint8_t *page = PrgPage8K(Mapper_Mod8(byData >> 2, P8()));
    switch (wAddr - 0x7EF0) {
        case 0: WritePatternPair(0, byData); break;
        case 1: WritePatternPair(2, byData); break;
        case 2: WritePattern(4, byData); break;
        case 3: WritePattern(5, byData); break;
        case 4: WritePattern(6, byData); break;
        case 5: WritePattern(7, byData); break;
        case 6:
            Map82_Regs = byData & 2;
            Ombrix_Mirroring((byData & 1) ? 1 : 0);
            break;
        case 10: ROMBANK0 = page; break;
        case 11: ROMBANK1 = page; break;
        case 12: ROMBANK2 = page; break;
        default: break;  // offsets 7-9 are not wired
    }
}

}  // namespace ombrix
