// Board 68: its state and the name-table rule.
#pragma once
#include <cstdint>

namespace ombrix {

// [0] name tables from pattern ROM (0/1); [1] mirroring selector (0-3);
// [2] name-table page A; [3] name-table page B (both counted from pattern page 128).
extern uint8_t Map68_Regs[4];

void Map68_Init();
// Points the name tables where Map68_Regs says: PPU memory by mode, or pattern ROM pages.
void Map68_SyncMirror();

}  // namespace ombrix
