// Battery-backed cartridge RAM kept in a run-length coded file beside the image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

// The image path from the command line; the battery file's name is made from it.
extern std::string szRomName;
extern std::string szSaveName;
extern int32_t nSRAM_SaveFlag;
// 1 when the battery file held the raw 8192 bytes (as other emulators write it): it is saved
// the same way.
extern uint8_t SRAM_RawFile;

// Restores battery RAM from the file beside szRomName when the image has a battery; 0 when
// there is nothing to load or it was read, -1 when it could not be read.
int LoadSRAM();
// Writes battery RAM back (a damaged file is first kept as NAME.srm.bak); 0 when written or
// nothing to save, -1 with a message on standard error when the file could not be written.
int SaveSRAM();

// Saving while the game runs, so a crash, a kill or a lost display loses only the last few
// seconds: battery RAM is looked at every SRAM_AUTOSAVE_LOOK_FRAMES frames and saved once it
// differs from the file and has not changed for SRAM_AUTOSAVE_QUIET_FRAMES frames (games write
// their save in bursts; saving at every write would mean a file write per frame).
constexpr uint32_t SRAM_AUTOSAVE_LOOK_FRAMES = 15;
constexpr uint32_t SRAM_AUTOSAVE_QUIET_FRAMES = 120;
// Called once per frame by a host that saves while running (after LoadSRAM).
void SRAM_AutosaveFrame();
// Called once per frame by a host that may have to save from another thread: keeps a copy of
// battery RAM as the frame left it (nothing when there is no battery file to write).
void SRAM_KeepCopy();
// Safe on any thread: writes the copy SRAM_KeepCopy kept as SaveSRAM would write battery RAM;
// 0 when written or nothing to save, -1 with a message on standard error.
int SRAM_SaveCopy();

}  // namespace ombrix
