// Board 32: 8 KB program registers, one of them movable to $C000, and eight 1 KB pattern pages.
#include "mapper/32.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "mapper/banks.h"
#include "ppu/ppu.h"

namespace ombrix {

uint8_t Map32_Saved;

void Map32_Init() {
    Mapper_InstallDefaults();
    MapperInit = Map32_Init;
    MapperWrite = Map32_Write;
    Map32_Saved = 0;
    SRAMBANK = SRAM;
    Mapper_PrgFirstLast();
    Mapper_ChrPowerOn();
    K6502_Set_Int_Wiring(1, 1);
}

void Map32_Write(uint16_t wAddr, uint8_t byData) {
    uint8_t *page = PrgPage8K(Mapper_Mod8(byData, P8()));
    switch (wAddr & 0xF000) {
        case 0x8000:
            // The layout bit only steers later writes: pages already set stay where they are.
            if (Map32_Saved & 0x02) ROMBANK2 = page;
            else ROMBANK0 = page;
            break;
        case 0x9000:
            Map32_Saved = byData;
            Ombrix_Mirroring(byData & 1);
            break;
        case 0xA000: ROMBANK1 = page; break;
        case 0xB000:
            ChrBank1K(wAddr & 7, Mapper_Mod8(byData, C1()));
            Ombrix_SetupChr();
            break;
        default: break;
    }
}

}  // namespace ombrix
