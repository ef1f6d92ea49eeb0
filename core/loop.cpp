// The emulation loop: 113 processor cycles per line, 263 lines per frame.
#include "core/loop.h"
#include "core/cartridge.h"
#include "core/host.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

uint8_t PPU_ScanTable[SCAN_LINES];

static void FillScanTable() {
    for (int line = 0; line < SCAN_LINES; ++line)
        PPU_ScanTable[line] = line < 240 ? 1 : line < 243 ? 3 : 4;
}

void Ombrix_Init() {
    K6502_Init();
    FillScanTable();
}

void Ombrix_Fin() {
    Ombrix_pAPUDone();
    Ombrix_ReleaseRom();
}

void Ombrix_Main() {
    // The tables and interrupt lines are set up here, after the load-time reset, so every
    // board runs with idle levels of 1 whatever wiring its init chose.
    Ombrix_Init();
    while (Ombrix_Menu() != -1) Ombrix_Cycle();
    Ombrix_Fin();
}

// The sprite-0 hit line is run in two parts so the flag appears at sprite 0's X position.
static void RunHitLine() {
    uint16_t split = static_cast<uint16_t>((SPRRAM[3] * STEP_PER_SCANLINE) >> 8);
    K6502_Step(split);
    if ((PPU_R1 & PPU_R1_RENDERING) == PPU_R1_RENDERING) PPU_R2 |= PPU_R2_SP_HIT;
    if ((PPU_R0 & PPU_R0_SLAVE) && (PPU_R1 & PPU_R1_SHOW_SP)) NMI_State = 0;
    K6502_Step(static_cast<uint16_t>(STEP_PER_SCANLINE - split));
}

static void CountFrameIRQ() {
    FrameStep = static_cast<uint16_t>(FrameStep + STEP_PER_SCANLINE);
    if (FrameStep > FRAME_IRQ_PERIOD && FrameIRQ_Enable) {
        FrameIRQ_Flag |= 0x40;
        FrameStep = static_cast<uint16_t>(FrameStep % FRAME_IRQ_PERIOD);
        FrameIRQ_Request = 1;
    }
}

int Ombrix_RunLine() {
    if (PPU_Scanline == SpriteJustHit && PPU_ScanTable[PPU_Scanline] == 1)
        RunHitLine();
    else
        K6502_Step(STEP_PER_SCANLINE);
    CountFrameIRQ();
    MapperHSync();
    return Ombrix_HSync();
}

void Ombrix_Cycle() {
    while (Ombrix_RunLine() != -1) Ombrix_Wait();
}

static void LatchScroll() {
    PPU_Scr_V = PPU_Scr_V_Next;
    PPU_Scr_V_Byte = PPU_Scr_V_Byte_Next;
    PPU_Scr_V_Bit = PPU_Scr_V_Bit_Next;
    PPU_Scr_H = PPU_Scr_H_Next;
    PPU_Scr_H_Byte = PPU_Scr_H_Byte_Next;
    PPU_Scr_H_Bit = PPU_Scr_H_Bit_Next;
}

static int StartFrame() {
    PPU_R2 = 0;
    // Pattern RAM, and pattern ROM that the board lets the game write, change without any
    // bank write, so their decoded copy is refreshed once per frame. Also on frames that are
    // not drawn: the sprite-0 hit line below is found in that copy.
    if (VROM_Size8K == 0 || byVramWriteEnable) Ombrix_SetupChr();
    Ombrix_GetSprHitY();
    return 0;
}

static int StartVBlank() {
    FrameCnt = FrameCnt < FrameSkip ? static_cast<uint16_t>(FrameCnt + 1) : 0;
    PPU_Latch_Flag = 0;
    PPU_R2 = PPU_R2_VBLANK;
    if (APU_Mute == 0) Ombrix_pAPUVsync();
    MapperVSync();
    Ombrix_PadState(&PAD1_Latch, &PAD2_Latch, &PAD_System);
    if (PPU_R0 & PPU_R0_NMI_ENABLE) NMI_State = 0;
    return (PAD_System & 1) ? -1 : 0;
}

int Ombrix_HSync() {
    uint16_t line = PPU_Scanline;
    if (PPU_ScanTable[line] == 1) {
        if (FrameCnt == 0)
            Ombrix_DrawLine();
        else
            Ombrix_SkipLine();
    }
    LatchScroll();

    if (line == SCAN_LINES - 1) {
        PPU_Scanline = 0;
        return StartFrame();
    }
    PPU_Scanline = static_cast<uint16_t>(line + 1);
    if (PPU_Scanline == 240) {
        if (FrameCnt == 0) Ombrix_LoadFrame();
        return 0;
    }
    if (PPU_Scanline == 243) return StartVBlank();
    return 0;
}

}  // namespace ombrix
