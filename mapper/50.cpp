// Board 50: fixed program pages with a switchable page at $C000 and ROM at $6000, all through
// $4020-style addresses, and an interrupt on line 21 of every frame while enabled.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

uint8_t Map50_IRQ_Enable;

namespace {
constexpr uint16_t kRequestLine = 21;
}  // namespace

static void Map50_Apu(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xE060) != 0x4020) return;
    if (wAddr & 0x100) {
        Map50_IRQ_Enable = byData & 1;
        return;
    }
    // The board's wiring: value bit 0 is page bit 2, bits 1-2 are page bits 0-1, bit 3 stays.
    uint32_t page = ((byData & 1u) << 2) | ((byData >> 1) & 3u) | (byData & 8u);
    ROMBANK2 = PrgPage8K(page);
}

static void Map50_HSync() {
    if (Map50_IRQ_Enable && PPU_Scanline == kRequestLine) Timer_Request();
}

void Map50_Init() {
    Board_Install(Map50_Init);
    MapperApu = Map50_Apu;
    MapperHSync = Map50_HSync;
    Map50_IRQ_Enable = 0;
    BOARD_STATE(Map50_IRQ_Enable);
    ROMBANK0 = PrgPage8K(8);
    ROMBANK1 = PrgPage8K(9);
    ROMBANK2 = PrgPage8K(0);
    ROMBANK3 = PrgPage8K(11);
    SRAMBANK = PrgPage8K(15);
    Mapper_ChrPowerOn();
}

}  // namespace ombrix
