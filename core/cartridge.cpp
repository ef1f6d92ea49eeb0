// Reading an iNES image into memory and the console's power-on reset.
#include "core/cartridge.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "core/host.h"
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

// Reads exactly size bytes into a fresh block, or gives nothing: a short file is refused.
Block ReadBlock(std::FILE *file, size_t size) {
    Block block(static_cast<uint8_t *>(std::malloc(size)));
    if (!block || std::fread(block.get(), 1, size, file) != size) return nullptr;
    return block;
}

}  // namespace

int Ombrix_ReadRom(const char *pszFileName) {
    File file(std::fopen(pszFileName, "rb"));
    if (!file) return -1;

    uint8_t header[16];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return -1;
    std::memcpy(&NesHeader, header, sizeof header);
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return -1;
    if (NesHeader.RomSize16K == 0) return -1;

    // Everything is read before anything is committed, so a bad image leaves nothing
    // half-loaded behind.
    uint8_t trainer[512] = {};
    bool has_trainer = (NesHeader.Flags6 & 4) != 0;
    if (has_trainer && std::fread(trainer, 1, sizeof trainer, file.get()) != sizeof trainer)
        return -1;
    Block rom = ReadBlock(file.get(), NesHeader.RomSize16K * size_t{0x4000});
    if (!rom) return -1;
    Block vrom;
    if (NesHeader.VRomSize8K != 0) {
        vrom = ReadBlock(file.get(), NesHeader.VRomSize8K * size_t{0x2000});
        if (!vrom) return -1;
    }

    std::memset(SRAM, 0, sizeof SRAM);
    if (has_trainer) std::memcpy(SRAM + 0x1000, trainer, sizeof trainer);
    ROM = rom.release();
    VROM = vrom.release();
    Snapshot_NoteImage();
    return 0;
}

void Ombrix_ReleaseRom() {
    std::free(ROM);
    std::free(VROM);
    ROM = nullptr;
    VROM = nullptr;
}

int Ombrix_Load(const char *pszFileName) {
    Ombrix_ReleaseRom();
    if (Ombrix_ReadRom(pszFileName) < 0) return -1;
    return Ombrix_Reset() < 0 ? -1 : 0;
}

static void DecodeHeader() {
    uint8_t flags6 = NesHeader.Flags6;
    const uint8_t *tail = NesHeader.byReserved + 4;  // header bytes 12-15
    bool clean_tail = tail[0] == 0 && tail[1] == 0 && tail[2] == 0 && tail[3] == 0;
    MapperNo = static_cast<uint8_t>(flags6 >> 4);
    if (clean_tail) MapperNo |= NesHeader.Flags7 & 0xF0;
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

}  // namespace ombrix
