// The emulation loop: one scanline per step, frame events at fixed lines.
#pragma once
#include <cstdint>
#include "sound/apu.h"

namespace ombrix {

constexpr int STEP_PER_SCANLINE = 113;
constexpr int SCAN_LINES = 263;
constexpr int FRAME_IRQ_PERIOD = 29828;

// Line kinds: 1 visible, 3 after the picture, 4 vertical blank.
extern uint8_t PPU_ScanTable[SCAN_LINES];

void Ombrix_Main();
void Ombrix_Cycle();
// One line of Ombrix_Cycle: processor, frame interrupt, board, end of line; returns as HSync.
int Ombrix_RunLine();
int Ombrix_HSync();

}  // namespace ombrix
