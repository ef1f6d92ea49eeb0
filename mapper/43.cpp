// Board 43: fixed program pages with one switchable page at $C000, program ROM at $6000 and
// $5000, and a cycle timer that runs from reset and asks about every 36 lines.
#include "mapper/43.h"
#include "mapper/board.h"
#include "mapper/timers.h"

namespace ombrix {

Map43_State Map43;

static constexpr StateField Map43_Fields[] = {
    STATE_VALUE(Map43_State, IRQ_Cnt, "Map43_IRQ_Cnt", 0, 0xFFF),
    STATE_VALUE(Map43_State, IRQ_Enable, "Map43_IRQ_Enable", 0, 1),
    STATE_VALUE(Map43_State, Pad, "Map43_Pad", 0, 0),
};

namespace {
// Value AND 7 to the program page shown at $C000.
constexpr uint32_t kPageAtC000[8] = {4, 3, 4, 4, 4, 7, 5, 6};
// $5000-$5FFF reads the 4 KB at ROM offset $11000 (address + $C000).
constexpr uint32_t kRomWindowOffset = 0xC000;
}  // namespace

static void Map43_Apu(uint16_t wAddr, uint8_t byData) {
    if ((wAddr & 0xF0FF) == 0x4022) Board_Prg8K(2, kPageAtC000[byData & 7]);
}

// An image smaller than the window's 68 KB start wraps round, so the read stays in the image.
static uint8_t Map43_ReadApu(uint16_t wAddr) {
    if (wAddr < 0x5000 || wAddr > 0x5FFF) return static_cast<uint8_t>(wAddr >> 8);
    uint32_t size = P8() * 0x2000u;
    return size ? ROM[(wAddr + kRomWindowOffset) % size] : 0;
}

static void Map43_Write(uint16_t wAddr, uint8_t byData) {
    if (wAddr != 0x8122) return;
    if (byData & 3) {
        Map43_IRQ_Enable = 1;
    } else {
        Map43_IRQ_Enable = 0;
        Map43_IRQ_Cnt = 0;
    }
}

// 114 cycles a line up to 4096; what is over carries into the next round.
static void Map43_HSync() {
    if (!Map43_IRQ_Enable) return;
    Map43_IRQ_Cnt += 114;
    if (Map43_IRQ_Cnt > 0xFFF) {
        Map43_IRQ_Cnt -= 0x1000;
        Board_RequestIrq();
    }
}

void Map43_Init() {
    Board_Install(Map43_Init);
    MapperWrite = Map43_Write;
    MapperApu = Map43_Apu;
    MapperReadApu = Map43_ReadApu;
    MapperHSync = Map43_HSync;
    Map43_IRQ_Enable = 1;
    Map43_IRQ_Cnt = 0;
    BOARD_STRUCT(Map43, Map43_Fields);
    // Fixed pages up to 9: an image under 80 KB wraps them.
    Board_Prg8K(0, 1);
    Board_Prg8K(1, 0);
    Board_Prg8K(2, 4);
    Board_Prg8K(3, 9);
    SRAMBANK = PrgPage8K(2);
    Board_ChrPowerOn();
}

}  // namespace ombrix
