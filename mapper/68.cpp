// Board 68: 2 KB pattern banks, a 16 KB program bank, and name tables that can come from pattern ROM.
#include "mapper/68.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

uint8_t Map68_Regs[4];

namespace {

// Which of the pages A (0) and B (1) each name table shows, by the mirroring selector.
constexpr int kArrangement[4][4] = {{0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};

// $8000, $9000, $A000, $B000: the 2 KB unit for slots 0-1, 2-3, 4-5, 6-7.
void WritePattern(int slot, uint8_t byData) {
    uint32_t q = (Mapper_Mod(byData, 4 * C8()) * 2) & 0xFE;
    ChrBank1K(slot, q);
    ChrBank1K(slot + 1, q + 1);
    Ombrix_SetupChr();
}

void WriteProgram(uint8_t byData) {
    uint32_t p = (Mapper_Mod(byData, P16()) * 2) & 0xFE;
    ROMBANK0 = PrgPage8K(p);
    ROMBANK1 = PrgPage8K(p + 1);
}

}  // namespace

void Map68_SyncMirror() {
    if (Map68_Regs[0] == 0) {
        Ombrix_Mirroring(Map68_Regs[1]);
        return;
    }
    // Without pattern ROM there is nothing to point the name tables at: they stay in PPURAM.
    if (VROM == nullptr || C1() == 0) return;
    // Pages past the end of pattern ROM wrap inside it, like every other pattern page.
    uint8_t *page[2] = {ChrPage1K(128u + Map68_Regs[2]), ChrPage1K(128u + Map68_Regs[3])};
    for (int i = 0; i < 4; ++i) PPUBANK[8 + i] = page[kArrangement[Map68_Regs[1]][i]];
    Ombrix_SetupChr();
}

void Map68_Init() {
    Mapper_InstallDefaults();
    MapperInit = Map68_Init;
    MapperWrite = Map68_Write;
    for (uint8_t &reg : Map68_Regs) reg = 0;
    SRAMBANK = SRAM;
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

void Map68_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr) {
        case 0x8000: WritePattern(0, byData); break;
        case 0x9000: WritePattern(2, byData); break;
        case 0xA000: WritePattern(4, byData); break;
        case 0xB000: WritePattern(6, byData); break;
        case 0xC000:
            Map68_Regs[2] = byData;
            Map68_SyncMirror();
            break;
        case 0xD000:
            Map68_Regs[3] = byData;
            Map68_SyncMirror();
            break;
        case 0xE000:
            Map68_Regs[0] = (byData >> 4) & 1;
            Map68_Regs[1] = byData & 3;
            Map68_SyncMirror();
            break;
        case 0xF000: WriteProgram(byData); break;
        default: break;
    }
}

}  // namespace ombrix
