// Board 50: fixed program pages with a switchable page at $C000 and ROM at $6000, all through
// $4020-style addresses, and an interrupt on line 21 of every frame while enabled.
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

struct Map50_State {
    uint8_t IRQ_Enable;  // 1: a request on line 21 of every frame
};
static Map50_State Map50;
static uint8_t &Map50_IRQ_Enable = Map50.IRQ_Enable;

static constexpr StateField Map50_Fields[] = {
    STATE_VALUE(Map50_State, IRQ_Enable, "Map50_IRQ_Enable", 0, 1),
};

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
    Board_Prg8K(2, page);
}

static void Map50_HSync() {
    if (Map50_IRQ_Enable && PPU_Scanline == kRequestLine) Board_RequestIrq();
}

void Map50_Init() {
    Board_Install(Map50_Init);
    MapperApu = Map50_Apu;
    MapperHSync = Map50_HSync;
    Map50_IRQ_Enable = 0;
    BOARD_STRUCT(Map50, Map50_Fields);
    Board_Prg8000(8);
    Board_Prg8K(2, 0);
    Board_Prg8K(3, 11);
    SRAMBANK = PrgPage8K(15);
    Board_ChrPowerOn();
}

}  // namespace ombrix
