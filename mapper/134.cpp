// Board 134: a register file at $4100/$4101 (A & $4101) with a 32 KB and an 8 KB pattern bank.
#include "mapper/board.h"

namespace ombrix {

// Not set by the init: a reset keeps the banks of the previous run.
struct Map134_State {
    uint8_t Cmd;  // register number, three bits of the last $4100 write
    uint8_t Prg;  // 32 KB program bank, three bits
    uint8_t Chr;  // 8 KB pattern bank: bits 2-4 from register 4, bits 0-1 from register 6
};
static Map134_State Map134;
static uint8_t &Map134_Cmd = Map134.Cmd;
static uint8_t &Map134_Prg = Map134.Prg;
static uint8_t &Map134_Chr = Map134.Chr;

static constexpr StateField Map134_Fields[] = {
    STATE_VALUE(Map134_State, Cmd, "Map134_Cmd", 0, 7),
    STATE_VALUE(Map134_State, Prg, "Map134_Prg", 0, 7),
    STATE_VALUE(Map134_State, Chr, "Map134_Chr", 0, 31),
};

static void Map134_Apply() {
    Board_Prg32K(4u * Map134_Prg);
    Board_Chr(0, 8, 8u * Map134_Chr);
}

static void Map134_Apu(uint16_t wAddr, uint8_t byData) {
    switch (wAddr & 0x4101) {
        case 0x4100: Map134_Cmd = byData & 7; break;
        case 0x4101:
            switch (Map134_Cmd) {
                case 0:
                    Map134_Prg = 0;
                    Map134_Chr = 3;
                    break;
                case 4:
                    Map134_Chr = static_cast<uint8_t>(((byData << 2) & 0x1C) | (Map134_Chr & 3));
                    break;
                case 5: Map134_Prg = byData & 7; break;
                case 6:
                    Map134_Chr = static_cast<uint8_t>((byData & 3) | (Map134_Chr & 0x1C));
                    break;
                case 7: Ombrix_Mirroring(byData & 1 ? MIRROR_HORIZONTAL : MIRROR_VERTICAL); break;
                default: break;
            }
            break;
        default: break;
    }
    // Every port write, whatever its address, re-applies both banks.
    Map134_Apply();
}

// Needs a loaded image; the first 32 KB, pattern pages 0-7, the previous run's registers.
void Map134_Init() {
    Board_Install(Map134_Init);
    MapperApu = Map134_Apu;
    BOARD_STRUCT(Map134, Map134_Fields);
    Board_Prg32K(0);
    Board_ChrPowerOn();
}

}  // namespace ombrix
