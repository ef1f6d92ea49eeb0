// Board 74: board 4 whose pattern memory the game may write, also on images with pattern ROM.
#include "core/state.h"
#include "mapper/mmc3like.h"

namespace ombrix {

struct Map74_State {
    uint32_t Prg0;         // program page of bank register 6
    uint32_t Prg1;         // program page of bank register 7
    uint32_t Chr01;        // first page of the 2 KB bank at register 0, always even
    uint32_t Chr23;        // first page of the 2 KB bank at register 1, always even
    uint32_t Chr4;         // page of the 1 KB bank at register 2
    uint32_t Chr5;         // page of the 1 KB bank at register 3
    uint32_t Chr6;         // page of the 1 KB bank at register 4
    uint32_t Chr7;         // page of the 1 KB bank at register 5
    uint8_t Regs[8];       // last value of each register; [0] is the bank select
    Mmc3like_Counter Irq;  // board 4's scanline counter
    uint8_t Pad[2];        // unused: no hidden padding
};
static Map74_State Map74;
static uint32_t &Map74_Prg0 = Map74.Prg0;
static uint32_t &Map74_Prg1 = Map74.Prg1;
static uint32_t &Map74_Chr01 = Map74.Chr01;
static uint32_t &Map74_Chr23 = Map74.Chr23;
static uint32_t &Map74_Chr4 = Map74.Chr4;
static uint32_t &Map74_Chr5 = Map74.Chr5;
static uint32_t &Map74_Chr6 = Map74.Chr6;
static uint32_t &Map74_Chr7 = Map74.Chr7;
static auto &Map74_Regs = Map74.Regs;
static uint8_t &Map74_IRQ_Enable = Map74.Irq.Enable;
static uint8_t &Map74_IRQ_Cnt = Map74.Irq.Cnt;
static uint8_t &Map74_IRQ_Latch = Map74.Irq.Latch;
static uint8_t &Map74_IRQ_Request = Map74.Irq.Request;
static uint8_t &Map74_IRQ_Present = Map74.Irq.Present;
static uint8_t &Map74_IRQ_Present_Vbl = Map74.Irq.Present_Vbl;

static constexpr StateField Map74_Fields[] = {
    STATE_VALUE(Map74_State, Prg0, "Map74_Prg0", 0, 255),
    STATE_VALUE(Map74_State, Prg1, "Map74_Prg1", 0, 255),
    STATE_VALUE(Map74_State, Chr01, "Map74_Chr01", 0, 254),
    STATE_VALUE(Map74_State, Chr23, "Map74_Chr23", 0, 254),
    STATE_VALUE(Map74_State, Chr4, "Map74_Chr4", 0, 255),
    STATE_VALUE(Map74_State, Chr5, "Map74_Chr5", 0, 255),
    STATE_VALUE(Map74_State, Chr6, "Map74_Chr6", 0, 255),
    STATE_VALUE(Map74_State, Chr7, "Map74_Chr7", 0, 255),
    STATE_VALUE(Map74_State, Regs, "Map74_Regs", 0, 255),
    STATE_VALUE(Map74_State, Irq.Enable, "Map74_IRQ_Enable", 0, 1),
    STATE_VALUE(Map74_State, Irq.Cnt, "Map74_IRQ_Cnt", 0, 255),
    STATE_VALUE(Map74_State, Irq.Latch, "Map74_IRQ_Latch", 0, 255),
    STATE_VALUE(Map74_State, Irq.Request, "Map74_IRQ_Request", 0, 255),
    STATE_VALUE(Map74_State, Irq.Present, "Map74_IRQ_Present", 0, 255),
    STATE_VALUE(Map74_State, Irq.Present_Vbl, "Map74_IRQ_Present_Vbl", 0, 255),
    STATE_VALUE(Map74_State, Pad, "Map74_Pad", 0, 0),
};

static const Mmc3like_Banks<uint32_t> kMap74_Banks = {&Map74_Prg0,  &Map74_Prg1, &Map74_Chr01,
                                                      &Map74_Chr23, &Map74_Chr4, &Map74_Chr5,
                                                      &Map74_Chr6,  &Map74_Chr7};

static void Map74_Set_CPU_Banks() {
    Mmc3like_MapProgramLast(Map74_Regs[0], Map74_Prg0, Map74_Prg1);
}

// Pattern RAM images show their 8 KB in order, as board 4 does.
static void Map74_Set_PPU_Banks() {
    if (C8() == 0) {
        Board_ChrRam(0, 8, 0);
        return;
    }
    Mmc3like_MapPattern(kMap74_Banks, Map74_Regs[0]);
}

static void Map74_Write(uint16_t wAddr, uint8_t byData) {
    uint16_t key = Mmc3like_RegisterKey(wAddr);
    Map74_Regs[Mmc3like_RecordIndex(key)] = byData;
    switch (key) {
        case 0x8000:
            Map74_Set_PPU_Banks();
            Map74_Set_CPU_Banks();
            break;
        case 0x8001:
            if (Mmc3like_IsProgramTarget(Map74_Regs[0])) {
                Mmc3like_StoreBank(kMap74_Banks, Map74_Regs[0], byData);
                Map74_Set_CPU_Banks();
            } else if (C8() != 0) {
                Mmc3like_StoreBank(kMap74_Banks, Map74_Regs[0], byData);
                Map74_Set_PPU_Banks();
            }
            break;
        case 0xA000: Mmc3like_WriteMirroring(byData); break;
        case 0xA001: break;
        default: Mmc3like_CounterWrite(Map74.Irq, key, byData); break;
    }
}

static void Map74_HSync() { Mmc3like_CounterHSync(Map74.Irq); }

void Map74_Init() {
    Board_Install(Map74_Init);
    MapperWrite = Map74_Write;
    MapperHSync = Map74_HSync;
    for (uint8_t &reg : Map74_Regs) reg = 0;
    Map74_Prg0 = 0;
    Map74_Prg1 = 1;
    Map74_Chr01 = Map74_Chr23 = Map74_Chr4 = Map74_Chr5 = Map74_Chr6 = Map74_Chr7 = 0;
    if (C8() != 0) {
        Map74_Chr23 = 2;
        Map74_Chr4 = 4;
        Map74_Chr5 = 5;
        Map74_Chr6 = 6;
        Map74_Chr7 = 7;
    }
    Map74_IRQ_Enable = Map74_IRQ_Cnt = Map74_IRQ_Latch = 0;
    Map74_IRQ_Request = Map74_IRQ_Present = Map74_IRQ_Present_Vbl = 0;
    BOARD_STRUCT(Map74, Map74_Fields);
    Map74_Set_CPU_Banks();
    if (C8() != 0) Map74_Set_PPU_Banks();
    // Pattern memory writable whatever the image holds; the loop then also refreshes the
    // decoded pattern cache at each frame start.
    Board_WritablePatternRom("Map74_Vrom");
}

}  // namespace ombrix
