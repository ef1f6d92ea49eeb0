// Board 71: the 16 KB bank at $8000 from $C000-$FFFF, one-screen mirroring from $9000.
#include "cpu/k6502.h"
#include "mapper/banks.h"

namespace ombrix {

void Map71_Write(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0xF000) {
        case 0x9000:
            Ombrix_Mirroring(byData & 0x10 ? 2 : 3);
            break;
        case 0xC000:
        case 0xD000:
        case 0xE000:
        case 0xF000:
            // Not held in 8 bits: the page is twice the value, up to 510.
            ROMBANK0 = PrgPage8K(Mapper_Mod(2u * byData, P8()));
            ROMBANK1 = PrgPage8K(Mapper_Mod(2u * byData + 1, P8()));
            break;
        default:
            break;
    }
}

void Map71_Init() {
    Mapper_Install(Map71_Init);
    MapperWrite = Map71_Write;
    Mapper_PrgFirstLast();
    K6502_Set_Int_Wiring(1, 1);
}

}  // namespace ombrix
