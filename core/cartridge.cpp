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
const uint8_t kFdsSignature[4] = {0x46, 0x44, 0x53, 0x1A};  // "FDS" $1A
// A raw disk side starts with its first block: code 1, then the maker's text.
const char kFdsDiskText[] = "\x01*NINTENDO-HVC*";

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

// Header byte 7 bits 2-3 = 2 marks the NES 2.0 layout, whose bytes 8-15 carry the board
// number's upper bits, the sizes' upper bits and the timing; in the iNES 1 layout they are
// often a ripper's signature.
bool IsNes2(const uint8_t *header) { return (header[7] & 0x0C) == 0x08; }

// One ROM's size in bytes from its low size byte and its 4-bit upper part (NES 2.0 byte 9),
// in units of `unit` bytes; upper part $F is the exponent form 2^E x (2M + 1).
uint64_t RomBytes(uint8_t low, uint8_t upper, uint64_t unit) {
    if (upper != 0xF) return ((uint64_t{upper} << 8) | low) * unit;
    int exponent = low >> 2;
    uint64_t multiplier = 2u * (low & 3u) + 1u;
    if (exponent > 40) return UINT64_MAX;  // more than any file here could hold
    return (uint64_t{1} << exponent) * multiplier;
}

uint64_t ProgramBytes(const uint8_t *header) {
    return RomBytes(header[4], IsNes2(header) ? header[9] & 0x0F : 0, 0x4000);
}

uint64_t PatternBytes(const uint8_t *header) {
    return RomBytes(header[5], IsNes2(header) ? header[9] >> 4 : 0, 0x2000);
}

// Bytes the header promises: header, trainer, program and pattern ROM.
uint64_t ExpectedSize(const uint8_t *header) {
    uint64_t size = 16 + ((header[6] & 4) ? 512 : 0);
    uint64_t prg = ProgramBytes(header), chr = PatternBytes(header);
    if (prg == UINT64_MAX || chr == UINT64_MAX) return UINT64_MAX;
    return size + prg + chr;
}

// Whether the first bytes are a disk image of the Famicom's disk drive (with or without the
// "FDS" header), which is a different machine from a cartridge.
bool IsDiskImage(const uint8_t *bytes, size_t count) {
    if (count >= 4 && std::memcmp(bytes, kFdsSignature, 4) == 0) return true;
    size_t text = sizeof kFdsDiskText - 1;
    return count >= text && std::memcmp(bytes, kFdsDiskText, text) == 0;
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
    return Refuse("%s is cut short: the header promises %llu bytes, the file holds %zu.", path,
                  static_cast<unsigned long long>(ExpectedSize(header)), total);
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
    if (IsDiskImage(header, total)) return Refuse("Famicom Disk System images are not supported.");
    if (total < sizeof kSignature || std::memcmp(header, kSignature, sizeof kSignature) != 0)
        return Refuse("%s isn't a NES format file.", pszFileName);
    if (total != sizeof header) return RefuseShort(pszFileName, file.get(), header, total);
    const uint64_t prg_bytes = ProgramBytes(header), chr_bytes = PatternBytes(header);
    if (prg_bytes == 0)
        return Refuse("%s holds no program ROM (its header gives 0 units).", pszFileName);
    // The exponent form can give any size; the banks here switch whole units.
    if (prg_bytes % 0x4000 != 0 || chr_bytes % 0x2000 != 0)
        return Refuse("%s gives a ROM size that is not a whole number of banks.", pszFileName);

    // Everything is read before anything is committed, so a bad image leaves nothing
    // half-loaded behind.
    uint8_t trainer[512] = {};
    bool has_trainer = (NesHeader.Flags6 & 4) != 0;
    if (has_trainer) {
        size_t got = std::fread(trainer, 1, sizeof trainer, file.get());
        total += got;
        if (got != sizeof trainer) return RefuseShort(pszFileName, file.get(), header, total);
    }
    // Sizes beyond any real cartridge come from the exponent form or a damaged header: the
    // file cannot hold them, so they end as a short read rather than a huge allocation.
    const uint64_t limit = uint64_t{64} << 20;
    if (prg_bytes > limit || chr_bytes > limit)
        return RefuseShort(pszFileName, file.get(), header, total);
    Block rom = ReadBlock(file.get(), static_cast<size_t>(prg_bytes), total);
    if (!rom) return RefuseShort(pszFileName, file.get(), header, total);
    Block vrom;
    if (chr_bytes != 0) {
        vrom = ReadBlock(file.get(), static_cast<size_t>(chr_bytes), total);
        if (!vrom) return RefuseShort(pszFileName, file.get(), header, total);
    }

    std::memset(SRAM, 0, sizeof SRAM);
    if (has_trainer) std::memcpy(SRAM + 0x1000, trainer, sizeof trainer);
    ROM = rom.release();
    VROM = vrom.release();
    ROM_Size16K = static_cast<uint32_t>(prg_bytes / 0x4000);
    VROM_Size8K = static_cast<uint32_t>(chr_bytes / 0x2000);
    Ombrix_DecodePatternRom();
    Snapshot_NoteImage();
    if (Ombrix_PalOnly())
        Ombrix_MessageBox("%s is made for PAL consoles; it runs here at NTSC timing.\n",
                          pszFileName);
    return 0;
}

void Ombrix_ReleaseRom() {
    std::free(ROM);
    std::free(VROM);
    ROM = nullptr;
    VROM = nullptr;
    ROM_Size16K = VROM_Size8K = 0;
    Ombrix_DecodePatternRom();  // drops the decoded copy with the image
}

int Ombrix_Load(const char *pszFileName) {
    Ombrix_ReleaseRom();
    if (Ombrix_ReadRom(pszFileName) < 0) return -1;
    return Ombrix_Reset() < 0 ? -1 : 0;
}

// The board number: bits 0-3 from byte 6, 4-7 from byte 7, and in NES 2.0 bits 8-11 from
// byte 8. An iNES 1 header with junk in bytes 12-15 (a ripper's name) has junk in byte 7 too,
// so its upper bits are ignored there.
static uint16_t BoardNumber() {
    const uint8_t *header = reinterpret_cast<const uint8_t *>(&NesHeader);
    uint16_t number = static_cast<uint16_t>(NesHeader.Flags6 >> 4);
    if (IsNes2(header)) return number | (NesHeader.Flags7 & 0xF0) | ((header[8] & 0x0F) << 8);
    const uint8_t *tail = header + 12;
    bool clean_tail = tail[0] == 0 && tail[1] == 0 && tail[2] == 0 && tail[3] == 0;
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

int Ombrix_PowerCycle() {
    if (!ROM_SRAM) Ombrix_MemorySet(SRAM, 0, sizeof SRAM);
    int result = Ombrix_Reset();
    // As at the start of the loop: the processor's tables and idle interrupt levels.
    Ombrix_Init();
    return result;
}

int Ombrix_SoftReset() {
    // The reset button: work RAM and cartridge RAM hold what the game left there, and the
    // board keeps what its init does not set (a multicart's game choice).
    return ResetConsole();
}

uint16_t Ombrix_BoardNumber() { return BoardNumber(); }

bool Ombrix_BoardSupported() {
    uint16_t number = BoardNumber();
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry)
        if (entry->nMapperNo == number) return true;
    Ombrix_MessageBox("Mapper #%d is unsupported.\n", number);
    return false;
}

bool Ombrix_PalOnly() {
    const uint8_t *header = reinterpret_cast<const uint8_t *>(&NesHeader);
    return IsNes2(header) && (header[12] & 3) == 1;
}

}  // namespace ombrix
