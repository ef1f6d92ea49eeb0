// Reading an iNES image into memory and the console's power-on reset.
#include "core/cartridge.h"
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "core/host.h"
#include "core/safefile.h"
#include "core/savestate.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct HeapFree {
    void operator()(uint8_t *block) const { std::free(block); }
};
using Block = std::unique_ptr<uint8_t, HeapFree>;

const uint8_t kSignature[4] = {0x4E, 0x45, 0x53, 0x1A};
const uint8_t kZipSignature[4] = {0x50, 0x4B, 0x03, 0x04};

std::string g_load_error;

// Formats the reason for the last refusal; always returns -1.
int Refuse(const char *format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_load_error = text;
    return -1;
}

// Opens an image for reading, but only a regular file: a FIFO or a device could block the
// start forever or never end, and a folder has no bytes to read.
File OpenRegular(const char *path) {
    OpenFailure why = OpenFailure::None;
    std::string detail;
    int fd = Ombrix_OpenRegularFile(path, why, detail);
    switch (why) {
        case OpenFailure::None: break;
        case OpenFailure::Missing: Refuse("%s: no such file.", path); return nullptr;
        case OpenFailure::Unreadable:
            Refuse("%s: can't read it (%s).", path, detail.c_str());
            return nullptr;
        case OpenFailure::Folder: Refuse("%s is a folder, not an image.", path); return nullptr;
        case OpenFailure::NotRegular:
            Refuse("%s is not a regular file (a device or a pipe); images are read from files.",
                   path);
            return nullptr;
    }
    std::FILE *file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        Refuse("%s: can't read it (%s).", path, std::strerror(errno));
    }
    return File(file);
}

// Bytes the header promises: header, trainer, program and pattern ROM.
size_t ExpectedSize(const uint8_t *header) {
    size_t size = 16 + ((header[6] & 4) ? 512 : 0);
    return size + header[4] * size_t{0x4000} + header[5] * size_t{0x2000};
}

// Reads exactly size bytes into a fresh block, or gives nothing: a short file is refused.
Block ReadBlock(std::FILE *file, size_t size, size_t &total) {
    Block block(static_cast<uint8_t *>(std::malloc(size)));
    if (!block) return nullptr;
    size_t got = std::fread(block.get(), 1, size, file);
    total += got;
    if (got != size) return nullptr;
    return block;
}

// The reason a read stopped short: the file ended, or reading failed.
int RefuseShort(const char *path, std::FILE *file, const uint8_t *header, size_t total) {
    if (std::ferror(file)) return Refuse("%s: can't read it (%s).", path, std::strerror(errno));
    return Refuse("%s is cut short: the header promises %zu bytes, the file holds %zu.", path,
                  ExpectedSize(header), total);
}

}  // namespace

const std::string &Ombrix_LoadError() { return g_load_error; }

int Ombrix_ReadRom(const char *pszFileName) {
    g_load_error.clear();
    File file = OpenRegular(pszFileName);
    if (!file) return -1;

    uint8_t header[16] = {};
    size_t total = std::fread(header, 1, sizeof header, file.get());
    if (std::ferror(file.get()))
        return Refuse("%s: can't read it (%s).", pszFileName, std::strerror(errno));
    std::memcpy(&NesHeader, header, sizeof header);
    if (total == 0) return Refuse("%s is empty.", pszFileName);
    if (total >= sizeof kZipSignature && std::memcmp(header, kZipSignature, 4) == 0)
        return Refuse(
            "%s is a zip archive; archives are not supported: unpack the .nes image "
            "from it first.",
            pszFileName);
    if (total < sizeof kSignature || std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return Refuse("%s isn't a NES format file.", pszFileName);
    if (total != sizeof header) return RefuseShort(pszFileName, file.get(), header, total);
    if (NesHeader.RomSize16K == 0)
        return Refuse("%s holds no program ROM (its header gives 0 units).", pszFileName);

    // Everything is read before anything is committed, so a bad image leaves nothing
    // half-loaded behind.
    uint8_t trainer[512] = {};
    bool has_trainer = (NesHeader.Flags6 & 4) != 0;
    if (has_trainer) {
        size_t got = std::fread(trainer, 1, sizeof trainer, file.get());
        total += got;
        if (got != sizeof trainer) return RefuseShort(pszFileName, file.get(), header, total);
    }
    Block rom = ReadBlock(file.get(), NesHeader.RomSize16K * size_t{0x4000}, total);
    if (!rom) return RefuseShort(pszFileName, file.get(), header, total);
    Block vrom;
    if (NesHeader.VRomSize8K != 0) {
        vrom = ReadBlock(file.get(), NesHeader.VRomSize8K * size_t{0x2000}, total);
        if (!vrom) return RefuseShort(pszFileName, file.get(), header, total);
    }

    std::memset(SRAM, 0, sizeof SRAM);
    if (has_trainer) std::memcpy(SRAM + 0x1000, trainer, sizeof trainer);
    ROM = rom.release();
    VROM = vrom.release();
    Ombrix_DecodePatternRom();
    Snapshot_NoteImage();
    return 0;
}

void Ombrix_ReleaseRom() {
    std::free(ROM);
    std::free(VROM);
    ROM = nullptr;
    VROM = nullptr;
    Ombrix_DecodePatternRom();  // drops the decoded copy with the image
}

int Ombrix_Load(const char *pszFileName) {
    Ombrix_ReleaseRom();
    if (Ombrix_ReadRom(pszFileName) < 0) return -1;
    return Ombrix_Reset() < 0 ? -1 : 0;
}

static uint8_t BoardNumber() {
    const uint8_t *tail = NesHeader.byReserved + 4;  // header bytes 12-15
    bool clean_tail = tail[0] == 0 && tail[1] == 0 && tail[2] == 0 && tail[3] == 0;
    uint8_t number = static_cast<uint8_t>(NesHeader.Flags6 >> 4);
    if (clean_tail) number |= NesHeader.Flags7 & 0xF0;
    return number;
}

static void DecodeHeader() {
    uint8_t flags6 = NesHeader.Flags6;
    MapperNo = BoardNumber();
    ROM_Mirroring = flags6 & 1;
    ROM_SRAM = flags6 & 2;
    ROM_Trainer = flags6 & 4;
    ROM_FourScr = flags6 & 8;
}

// Everything a reset does after the header is decoded, except clearing work RAM.
static int ResetConsole() {
    ChrBufUpdate = 0xFF;
    FrameSkip = 0;
    FrameCnt = 0;
    Ombrix_MemorySet(PalTable, 0, sizeof PalTable);
    Ombrix_MemorySet(APU_Reg, 0, sizeof APU_Reg);
    FrameIRQ_Flag = 0;
    PAD1_Latch = PAD2_Latch = PAD_System = 0;
    PAD1_Bit = PAD2_Bit = 0;
    Ombrix_SetupPPU();
    Ombrix_pAPUInit();
    return Ombrix_SelectMapper();
}

int Ombrix_Reset() {
    DecodeHeader();
    Ombrix_MemorySet(RAM, 0, sizeof RAM);
    return ResetConsole();
}

int Ombrix_SoftReset() {
    // The reset button: work RAM and cartridge RAM hold what the game left there, and the
    // board keeps what its init does not set (a multicart's game choice).
    return ResetConsole();
}

bool Ombrix_BoardSupported() {
    uint8_t number = BoardNumber();
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry)
        if (entry->nMapperNo == number) return true;
    Ombrix_MessageBox("Mapper #%d is unsupported.\n", number);
    return false;
}

}  // namespace ombrix
