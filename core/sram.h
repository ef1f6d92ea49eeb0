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

int LoadSRAM();
int SaveSRAM();

}  // namespace ombrix
