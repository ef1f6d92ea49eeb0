// Helpers shared by the tests.
#include "tests/support/support.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/safefile.h"
#include "core/state.h"
#include "ppu/ppu.h"

namespace ombrix::test {

// Builds cartridge images in memory in which each page holds its own number, saves them to a
// temporary folder of this process and loads them with Ombrix_Load. After a load, the page helpers
// turn the bank pointers and the bytes behind them back into page numbers, so a test can state a
// layout as plain integers. The bank helpers read global emulator state, so they describe the
// latest load and the writes made since. The path helpers at the end find test data and report
// what is absent.
std::vector<uint8_t> MakeNumberedImage(const ImageLayout &layout) {
    std::vector<uint8_t> image = {'N',
                                  'E',
                                  'S',
                                  0x1A,
                                  layout.prg16,
                                  layout.chr8,
                                  static_cast<uint8_t>(layout.flags6 | (layout.trainer ? 4 : 0)),
                                  layout.flags7,
                                  0,
                                  0,
                                  0,
                                  0,
                                  layout.tail[0],
                                  layout.tail[1],
                                  layout.tail[2],
                                  layout.tail[3]};
    if (layout.trainer) image.insert(image.end(), 512, 0x7E);
    size_t prg_pages = layout.prg16 * 2u;
    for (size_t page = 0; page < prg_pages; ++page) {
        // The number is kept in one byte, so page 256 reads as 0; ProgramWindowPages works from
        // the pointers and has no such wrap.
        std::vector<uint8_t> bytes(0x2000, static_cast<uint8_t>(page));
        if (page == prg_pages - 1) {
            // $FFF0: JMP $FFF0; vectors NMI/RESET/IRQ all at $FFF0.
            bytes[0x1FF0] = 0x4C;
            bytes[0x1FF1] = 0xF0;
            bytes[0x1FF2] = 0xFF;
            for (int v = 0x1FFA; v < 0x2000; v += 2) {
                bytes[v] = 0xF0;
                bytes[v + 1] = 0xFF;
            }
        }
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    // Pattern ROM is numbered in 1 KB pages, eight to each 8 KB unit; a chr8 of 0 adds nothing.
    for (size_t page = 0; page < layout.chr8 * 8u; ++page)
        image.insert(image.end(), 0x400, static_cast<uint8_t>(page));
    return image;
}

static std::string g_temp_dir;

// Every test process makes its own directory (images, saves, tool outputs); it goes at exit,
// or thousands of runs fill /tmp.
static void RemoveTempDir() {
    // The error_code overload reports a failed removal here instead of throwing, since an
    // exception leaving an exit handler would terminate the process.
    std::error_code ignored;
    std::filesystem::remove_all(g_temp_dir, ignored);
}

std::vector<uint8_t> MakeBoardImage(int board, uint8_t prg16, uint8_t chr8, uint8_t flags6) {
    ImageLayout layout;
    layout.prg16 = prg16;
    layout.chr8 = chr8;
    // The board number is split over the upper halves of two header bytes: board 22 (0x16) puts
    // 0x60 here and 0x10 in flags7. The flags6 argument must stay within its low four bits, or it
    // would change the board number.
    layout.flags6 = static_cast<uint8_t>(((board & 0x0F) << 4) | flags6);
    layout.flags7 = static_cast<uint8_t>(board & 0xF0);
    return MakeNumberedImage(layout);
}

static std::string TempDir() {
    if (g_temp_dir.empty()) {
        g_temp_dir = Ombrix_MakeTempFolder("ombrix-test");
        if (g_temp_dir.empty()) throw std::runtime_error("mkdtemp failed");
        // Registered once, on the call that creates the folder, so a process that never asks for a
        // path has nothing to remove.
        std::atexit(RemoveTempDir);
    }
    return g_temp_dir;
}

std::string TempPath(const std::string &name) { return TempDir() + "/" + name; }

void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFileBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

int LoadImage(const std::vector<uint8_t> &image) {
    static int counter = 0;
    // Each load gets a new file name, even when the same bytes are loaded again, as CheckBoardCase
    // does.
    std::string path = TempPath("image" + std::to_string(counter++) + ".nes");
    WriteFile(path, image);
    return Ombrix_Load(path.c_str());
}

// Reads the first byte of each window, so it shows which page the data came from, whereas
// ProgramWindowPages shows where the pointer lies.
std::vector<int> ProgramPages() { return {ROMBANK0[0], ROMBANK1[0], ROMBANK2[0], ROMBANK3[0]}; }

std::vector<int> PatternPages() {
    std::vector<int> pages;
    for (int i = 0; i < 8; ++i) {
        // VROM is tested first because an image may have no pattern ROM. A slot outside it gives
        // -1, which PatternSlots then tries to resolve as PPU memory.
        bool in_vrom = VROM && PPUBANK[i] >= VROM && PPUBANK[i] < VROM + VROM_Size8K * 0x2000;
        pages.push_back(in_vrom ? static_cast<int>((PPUBANK[i] - VROM) / 0x400) : -1);
    }
    return pages;
}

std::vector<int> ProgramWindowPages() {
    std::vector<int> pages;
    // Each window must point into ROM. The division rounds down, so a pointer inside page 14 also
    // gives 14; comparing with ProgramPages exposes such an offset.
    for (uint8_t *bank : {ROMBANK0, ROMBANK1, ROMBANK2, ROMBANK3})
        pages.push_back(static_cast<int>((bank - ROM) / 0x2000));
    return pages;
}

std::vector<int> PatternSlots() {
    std::vector<int> pages = PatternPages();
    for (int i = 0; i < 8; ++i) {
        if (pages[i] == -1 && PPUBANK[i] >= PPURAM && PPUBANK[i] < PPURAM + sizeof PPURAM)
            pages[i] = Ram(static_cast<int>((PPUBANK[i] - PPURAM) / 0x400));
    }
    return pages;
}

std::vector<int> MirroringPages(int mode) {
    return {PPU_MirrorTable[mode][0], PPU_MirrorTable[mode][1], PPU_MirrorTable[mode][2],
            PPU_MirrorTable[mode][3]};
}

std::vector<int> NameTablePages() {
    std::vector<int> pages;
    // Only pointers into PPURAM give a meaningful page, such as 9 for an offset of 0x2400;
    // NameTables replaces the entries that lie in pattern ROM.
    for (int i = 8; i < 12; ++i) pages.push_back(static_cast<int>((PPUBANK[i] - PPURAM) / 0x400));
    return pages;
}

std::string RomPath(const std::string &relative) {
    return std::string(OMBRIX_ROMS_DIR) + "/" + relative;
}
bool RomsAvailable() { return std::string(OMBRIX_ROMS_DIR) != ""; }
std::string MissingRoms(std::initializer_list<const char *> relatives) {
    if (!RomsAvailable())
        return "test images not found: put them at ../shared/roms beside the project, or set "
               "OMBRIX_ROMS_DIR, and configure again";
    for (const char *relative : relatives) {
        struct stat info;
        // A folder of the right name does not count as an image, and the first one absent ends the
        // search.
        if (stat(RomPath(relative).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return std::string("test image ") + relative + " is not in " + OMBRIX_ROMS_DIR +
                   " (README.md says where each image comes from)";
    }
    return "";
}
std::string FixturePath(const std::string &name) {
    return std::string(OMBRIX_FIXTURE_DIR) + "/" + name;
}
std::string BuildPath(const std::string &relative) {
    return std::string(OMBRIX_BUILD_DIR) + "/" + relative;
}

}  // namespace ombrix::test
