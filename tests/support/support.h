// Helpers shared by the tests: synthetic images, temporary files, running the console.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>
#include "headless/host.h"

namespace ombrix::test {

struct ImageLayout {
    uint8_t prg16 = 2;     // 16 KB program units
    uint8_t chr8 = 1;      // 8 KB pattern units (0: pattern RAM)
    uint8_t flags6 = 0;    // mapper low nibble in bits 4-7, mirroring, battery, trainer
    uint8_t flags7 = 0;    // mapper high nibble in bits 4-7
    uint8_t tail[4] = {};  // header bytes 12-15
    bool trainer = false;
};

// An image whose every 8 KB program page and 1 KB pattern page is filled with its own page
// number (program page n: every byte n, except the last page, whose vectors point at an
// endless loop at $FFF0; pattern page n: every byte n).
std::vector<uint8_t> MakeNumberedImage(const ImageLayout &layout);

// A path in a fresh temporary directory owned by the test run.
std::string TempPath(const std::string &name);
void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes);
std::vector<uint8_t> ReadFileBytes(const std::string &path);

// A numbered image whose header selects the given board (flags6 adds mirroring, battery...).
std::vector<uint8_t> MakeBoardImage(int board, uint8_t prg16, uint8_t chr8, uint8_t flags6 = 0);

// Writes the image to a temporary file and loads it with Ombrix_Load; returns its result.
int LoadImage(const std::vector<uint8_t> &image);

// Which 8 KB program page each window shows, by the page number stored in it.
std::vector<int> ProgramPages();
// The same by pointer: right also where the stored numbers repeat (images over 256 pages).
std::vector<int> ProgramWindowPages();
// Which 1 KB pattern page each of PPUBANK[0..7] shows (-1 for pattern RAM pages).
std::vector<int> PatternPages();
// The same, with a slot on PPU memory page k written Ram(k).
constexpr int Ram(int k) { return 1000 + k; }
std::vector<int> PatternSlots();
// The PPURAM pages of the four name tables for mirroring mode 0-5.
std::vector<int> MirroringPages(int mode);
// PPURAM page (8-11, ...) behind each of the name-table entries PPUBANK[8..11].
std::vector<int> NameTablePages();

// Paths of the test data: images by others, our own assembled fixtures, the build.
std::string RomPath(const std::string &relative);
// True when the images by others were found when the build was configured.
bool RomsAvailable();
// Why images by others that a test needs (paths under the images folder) cannot be used: no
// folder, or the first one absent from it; "" when all are there.
std::string MissingRoms(std::initializer_list<const char *> relatives);
// At the start of a test that runs images by others, naming each: skips it, saying why, when
// any of them is absent (a collection without it, or none at all).
#define OMBRIX_NEED_ROMS(...)                                                          \
    if (const std::string ombrix_missing = ::ombrix::test::MissingRoms({__VA_ARGS__}); \
        !ombrix_missing.empty())                                                       \
    GTEST_SKIP() << ombrix_missing
std::string FixturePath(const std::string &name);
std::string BuildPath(const std::string &relative);

// Loads an image file and runs it in the headless host for the given number of frames.
// Returns false when the image does not load.
bool RunImage(const std::string &path, uint32_t frames);
// The same with a controller-1 script.
bool RunImage(const std::string &path, uint32_t frames,
              const std::vector<Headless_InputStep> &input);

}  // namespace ombrix::test
