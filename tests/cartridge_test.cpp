// Loading images: header decoding, trainer, pattern RAM, refused and truncated images.
#include <gtest/gtest.h>
#include <cstring>
#include "core/cartridge.h"
#include "core/state.h"
#include "mapper/mapper.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Builds small images in memory, loads them from files and checks what the loader leaves in the
// console's globals. Most tests take the whole path through LoadImage, which reads the image and
// resets the console; the later ones split it into Ombrix_ReadRom, Ombrix_BoardSupported and
// Ombrix_Reset to see which step refuses and what it says. ROM, VROM, MapperNo and the load error
// are shared by all tests. A direct read replaces the image pointers without freeing them, so
// Ombrix_ReleaseRom has to come before it.
struct HeaderCase {
    const char *name;
    // Header bytes 6 and 7. The high half of byte 6 is the low half of the board number and the
    // high half of byte 7 its high half: 0x41 and 0x10 give 0x14.
    uint8_t flags6, flags7;
    // Header bytes 12 to 15. One non-zero byte among them makes byte 7 count for nothing, so the
    // same 0x41 and 0x10 then give board 4.
    uint8_t tail[4];
    int mapper;
    // The last two are the masked header bits, not 0 or 1: battery RAM reads as 2 and four screens
    // as 8.
    uint8_t mirroring, sram, four_screen;
};

// Board 0 is the only board certain to exist here, so the mapper-number rule is checked on the
// decoded value after a reset that may fail for other numbers.
const HeaderCase kHeaderCases[] = {
    {"nibbles from both bytes", 0x41, 0x10, {0, 0, 0, 0}, 0x14, 1, 0, 0},
    {"byte 7 ignored with dirty tail", 0x41, 0x10, {0, 0, 0, 1}, 0x04, 1, 0, 0},
    {"byte 7 ignored, byte 12 set", 0x00, 0xF0, {1, 0, 0, 0}, 0x00, 0, 0, 0},
    {"battery and vertical", 0x03, 0x00, {0, 0, 0, 0}, 0, 1, 2, 0},
    {"horizontal, four screens", 0x08, 0x00, {0, 0, 0, 0}, 0, 0, 0, 8},
};

}  // namespace

TEST(Cartridge, DecodesHeaderFields) {
    for (const HeaderCase &c : kHeaderCases) {
        SCOPED_TRACE(c.name);
        ImageLayout layout;
        layout.flags6 = c.flags6;
        layout.flags7 = c.flags7;
        std::memcpy(layout.tail, c.tail, 4);
        // Some of these board numbers may be refused with a message. Capturing keeps it out of the
        // test log, and each capture must be ended before the next pass starts another, as only
        // one may be open at a time.
        testing::internal::CaptureStderr();
        LoadImage(MakeNumberedImage(layout));
        testing::internal::GetCapturedStderr();
        // MapperNo holds the decoded number even when the board is then refused, which is why the
        // load's result is not checked.
        EXPECT_EQ(MapperNo, c.mapper);
        EXPECT_EQ(ROM_Mirroring, c.mirroring);
        EXPECT_EQ(ROM_SRAM, c.sram);
        EXPECT_EQ(ROM_FourScr, c.four_screen);
    }
}

TEST(Cartridge, MirroringRowChosenByHeaderOnly) {
    ImageLayout layout;
    layout.flags6 = 0x09;  // vertical and four screens: the four-screen bit changes nothing
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    // Pages 8 and 9 are the two name tables: alternating for vertical mirroring, in pairs for
    // horizontal.
    EXPECT_EQ(NameTablePages(), (std::vector<int>{8, 9, 8, 9}));
    layout.flags6 = 0x00;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_EQ(NameTablePages(), (std::vector<int>{8, 8, 9, 9}));
}

TEST(Cartridge, TrainerLandsAt7000AndProgramFollowsIt) {
    ImageLayout layout;
    layout.trainer = true;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    // SRAM index 0 is address $6000, so $7000 is index 0x1000. The trainer's 512 bytes end at
    // 0x11FF; the bytes just outside on either side must stay 0.
    EXPECT_EQ(SRAM[0x0FFF], 0);
    EXPECT_EQ(SRAM[0x1000], 0x7E);
    EXPECT_EQ(SRAM[0x11FF], 0x7E);
    EXPECT_EQ(SRAM[0x1200], 0);
    // Program page 0 starts at file offset 528: its bytes are 0, page 1's are 1.
    EXPECT_EQ(ROM[0], 0);
    EXPECT_EQ(ROM[0x2000], 1);
}

TEST(Cartridge, PatternRamWhenNoPatternRom) {
    ImageLayout layout;
    // No pattern ROM units in the header means the board gets writable pattern memory instead.
    layout.chr8 = 0;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_EQ(VROM, nullptr);
    EXPECT_EQ(byVramWriteEnable, 1);
    // The eight 1 KB windows lie in order on the start of PPURAM.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(PPUBANK[i], PPURAM + i * 0x400);

    // Loaded over the previous image on purpose: the write enable and the windows into PPURAM must
    // not linger from it.
    layout.chr8 = 1;
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    EXPECT_NE(VROM, nullptr);
    EXPECT_EQ(byVramWriteEnable, 0);
    EXPECT_EQ(PatternPages(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(Cartridge, ResetClearsConsoleAndTakesResetVector) {
    ImageLayout layout;
    layout.chr8 = 0;  // with pattern ROM the board's first cache rebuild clears ChrBufUpdate
    ASSERT_EQ(LoadImage(MakeNumberedImage(layout)), 0);
    // From here each value is made non-zero, so that a zero afterwards can only come from the
    // reset.
    RAM[0x1FFF] = 0x55;
    PalTable[31] = 7;
    APU_Reg[0x17] = 0x40;
    FrameIRQ_Flag = 0x40;
    PAD1_Latch = PAD2_Latch = PAD_System = 0xFF;
    PAD1_Bit = PAD2_Bit = 5;
    FrameSkip = FrameCnt = 2;
    // Resets the image already in memory, without reading the file again.
    ASSERT_EQ(Ombrix_Reset(), 0);
    EXPECT_EQ(RAM[0x1FFF], 0);  // all 8 KB, not only what the processor sees
    EXPECT_EQ(PalTable[31], 0);
    EXPECT_EQ(APU_Reg[0x17], 0);
    EXPECT_EQ(FrameIRQ_Flag, 0);
    // The OR is 0 only if each of the five is 0.
    EXPECT_EQ(PAD1_Latch | PAD2_Latch | PAD_System | PAD1_Bit | PAD2_Bit, 0u);
    EXPECT_EQ(FrameSkip | FrameCnt, 0);
    EXPECT_EQ(ChrBufUpdate, 0xFF);
    EXPECT_EQ(PC, 0xFFF0);  // the numbered image's vectors
}

TEST(Cartridge, LoadingAgainReplacesTheImages) {
    ImageLayout first;
    // One unit is two 8 KB pages. The second image has four units, so pages 0 to 7, and its page 7
    // lies well past the end of the first one.
    first.prg16 = 1;
    first.chr8 = 2;
    ASSERT_EQ(LoadImage(MakeNumberedImage(first)), 0);
    ImageLayout second;
    second.prg16 = 4;
    second.chr8 = 0;
    ASSERT_EQ(LoadImage(MakeNumberedImage(second)), 0);
    EXPECT_EQ(VROM, nullptr);
    EXPECT_EQ(ROM[7 * 0x2000], 7);  // the last page of the larger second image
    // Releasing also clears the pointer, so the second release has nothing left to free.
    Ombrix_ReleaseRom();
    EXPECT_EQ(ROM, nullptr);
    Ombrix_ReleaseRom();  // safe when nothing is loaded
}

TEST(Cartridge, RefusesBadImages) {
    std::vector<uint8_t> good = MakeNumberedImage(ImageLayout{});
    struct BadCase {
        const char *name;
        std::vector<uint8_t> bytes;
    };
    std::vector<BadCase> cases;
    // A working copy: push_back stores its own copy of it, and each later case first restores it
    // from the good image so that it carries one defect only.
    std::vector<uint8_t> bytes = good;
    bytes[3] = 0x1B;
    cases.push_back({"NES followed by another byte", bytes});
    cases.push_back({"empty file", {}});
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 16)});
    cases.push_back(
        {"program ROM cut short", std::vector<uint8_t>(good.begin(), good.begin() + 0x5000)});
    cases.push_back({"pattern ROM cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    bytes = good;
    bytes[4] = 0;
    cases.push_back({"no program ROM", bytes});
    bytes = good;
    bytes[6] |= 4;  // a trainer the file does not hold in full
    // The header and 100 of the trainer's 512 bytes.
    bytes.resize(16 + 100);
    cases.push_back({"trainer cut short", bytes});

    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A marker in cartridge RAM. It survives only if the image is refused before that memory
        // is touched.
        SRAM[5] = 0xAB;
        EXPECT_EQ(LoadImage(c.bytes), -1);
        EXPECT_EQ(ROM, nullptr);
        EXPECT_EQ(VROM, nullptr);
        EXPECT_EQ(SRAM[5], 0xAB);  // nothing half-loaded
    }
    // A path that cannot be opened gives the same -1 as a bad image.
    EXPECT_EQ(Ombrix_Load(TempPath("no-such-file.nes").c_str()), -1);
}

TEST(Cartridge, UnsupportedBoardIsReported) {
    ImageLayout layout;
    layout.flags6 = 0xC0;  // board 12 is not in the table
    // A value other than the numbered image's vector 0xFFF0, so a reset of the processor would
    // show.
    PC = 0x1234;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImage(MakeNumberedImage(layout)), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mapper #12 is unsupported.\n");
    EXPECT_EQ(MapperNo, 12);
    EXPECT_NE(ROM, nullptr);  // kept until the next release
    EXPECT_EQ(PC, 0x1234);    // the processor is not reset
}

// Each refusal says why, in one line that names the file.
TEST(Cartridge, RefusalsSayWhy) {
    Ombrix_ReleaseRom();  // reading directly replaces the images without freeing them
    std::vector<uint8_t> good = MakeNumberedImage(ImageLayout{});  // 16 + 32768 + 8192 bytes
    std::vector<uint8_t> no_prg = good;
    no_prg[4] = 0;
    // 116 bytes: the header and 100 more. With the trainer bit set the header promises 512 bytes
    // more than before, 41488 in place of 40976.
    std::vector<uint8_t> short_trainer(good.begin(), good.begin() + 116);
    short_trainer[6] |= 4;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
        std::string message;  // after the path
    };
    // The signature is judged before the length, so three bytes are called foreign and not cut
    // short. Seven bytes already hold both sizes, and the promise can be worked out: 16 + 2 *
    // 16384 + 8192 = 40976.
    const Case cases[] = {
        {"empty", {}, " is empty."},
        {"three bytes", {'N', 'E', 'S'}, " isn't a NES format file."},
        {"another signature", {'N', 'E', 'S', 0x1B, 2, 1, 0, 0}, " isn't a NES format file."},
        {"zip archive",
         {'P', 'K', 3, 4, 20, 0, 0, 0},
         " is a zip archive; archives are not supported: unpack the .nes image from it first."},
        {"header cut short",
         {'N', 'E', 'S', 0x1A, 2, 1, 0},
         " is cut short: the header promises 40976 bytes, the file holds 7."},
        {"program cut short", std::vector<uint8_t>(good.begin(), good.begin() + 0x5000),
         " is cut short: the header promises 40976 bytes, the file holds 20480."},
        {"pattern cut short", std::vector<uint8_t>(good.begin(), good.end() - 1),
         " is cut short: the header promises 40976 bytes, the file holds 40975."},
        {"trainer cut short", short_trainer,
         " is cut short: the header promises 41488 bytes, the file holds 116."},
        {"no program", no_prg, " holds no program ROM (its header gives 0 units)."},
    };
    // EXPECT and not ASSERT inside the loop, so one wrong message does not hide the others.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(std::string(c.name) + ".nes");
        WriteFile(path, c.bytes);
        EXPECT_EQ(Ombrix_ReadRom(path.c_str()), -1);
        EXPECT_EQ(Ombrix_LoadError(), path + c.message);
    }
    std::string missing = TempPath("missing.nes");
    EXPECT_EQ(Ombrix_ReadRom(missing.c_str()), -1);
    EXPECT_EQ(Ombrix_LoadError(), missing + ": no such file.");
    std::string folder = TempPath("");
    EXPECT_EQ(Ombrix_ReadRom(folder.c_str()), -1);
    EXPECT_EQ(Ombrix_LoadError(), folder + " is a folder, not an image.");
    // The device opens and reads as zero bytes, so without a check of the file's type it would
    // pass for an empty file.
    EXPECT_EQ(Ombrix_ReadRom("/dev/null"), -1);
    EXPECT_EQ(Ombrix_LoadError(),
              "/dev/null is not a regular file (a device or a pipe); images are read from files.");

    std::string fine = TempPath("fine.nes");
    WriteFile(fine, good);
    // A good image read after the run of refusals shows that none of them blocks the next read.
    EXPECT_EQ(Ombrix_ReadRom(fine.c_str()), 0);
    EXPECT_EQ(Ombrix_LoadError(), "");
    Ombrix_ReleaseRom();
}

// The board is checked from the header alone, before any reset: nothing of the console moves.
TEST(Cartridge, BoardCheckedWithoutAReset) {
    Ombrix_ReleaseRom();
    ImageLayout layout;
    layout.flags6 = 0xC0;  // board 12 is not in the table
    std::string path = TempPath("board12.nes");
    WriteFile(path, MakeNumberedImage(layout));
    // Reading succeeds although the board is unknown: this step judges the file's shape, not its
    // board.
    ASSERT_EQ(Ombrix_ReadRom(path.c_str()), 0);
    // Markers for the check below, which may report the board but must write neither of them.
    MapperNo = 0;
    PC = 0x1234;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Ombrix_BoardSupported());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Mapper #12 is unsupported.\n");
    EXPECT_EQ(MapperNo, 0);
    EXPECT_EQ(PC, 0x1234);
    Ombrix_ReleaseRom();

    layout.flags6 = 0x10;  // board 1
    layout.tail[0] = 1;    // byte 7 ignored: the dirty tail rule applies here too
    // Were byte 7 counted, the number would be 0xF1, board 241, instead of 1.
    layout.flags7 = 0xF0;
    WriteFile(path, MakeNumberedImage(layout));
    ASSERT_EQ(Ombrix_ReadRom(path.c_str()), 0);
    EXPECT_TRUE(Ombrix_BoardSupported());
    Ombrix_ReleaseRom();
}

namespace {

// A header and a body of `body` bytes, each ROM byte its offset's low byte.
std::vector<uint8_t> RawImage(std::initializer_list<uint8_t> header, size_t body) {
    // The zero fill stands in for header bytes a caller does not list, so a list may stop early
    // and leave the rest of the 16 at 0.
    std::vector<uint8_t> bytes(16 + body, 0);
    std::copy(header.begin(), header.end(), bytes.begin());
    for (size_t i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    return bytes;
}

// A row ends in one of three ways: the read is refused, the board is refused, or the image loads.
// The first two both have board -1, and the test tells them apart by the result of the read.
struct LayoutCase {
    const char *name;
    std::vector<uint8_t> image;
    int board;             // the board chosen, or -1 when the image is refused
    uint32_t prg16, chr8;  // the sizes when it loads
    std::string message;   // what the player is told (after the path for a read refusal)
};

}  // namespace

// Both header layouts: where the board number and the sizes come from, and the refusals.
TEST(Cartridge, HeaderLayouts) {
    constexpr size_t k16 = 0x4000, k8 = 0x2000;
    const std::string junk = "DiskDude!";
    std::vector<uint8_t> dude = RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x40}, 2 * k16 + k8);
    // Nine characters fill bytes 7 to 15 exactly. Byte 7 becomes 'D', 0x44, and would make the
    // board 0x44 if it counted; the non-zero bytes 12 to 15 rule it out and leave board 4.
    std::copy(junk.begin(), junk.end(), dude.begin() + 7);
    // In the NES 2.0 rows byte 8 adds the high bits of the board, 0x104 being 260, and byte 9
    // those of the sizes: 0x11 with 1 and 2 gives 257 and 258. A low half of 0xF there turns byte
    // 4 into an exponent and a multiplier: (14 << 2) | 1 is 2^14 * 3 = 49152 bytes, three units.
    const LayoutCase cases[] = {
        {"iNES 1, clean tail", RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x40, 0x00}, 2 * k16 + k8), 4,
         2, 1, ""},
        {"iNES 1, junk from byte 7 on", dude, 4, 2, 1, ""},
        {"NES 2.0, board 4", RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x40, 0x08}, 2 * k16 + k8), 4, 2,
         1, ""},
        {"NES 2.0 keeps byte 7 with bytes 12-15 set",
         RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x00, 0x18, 0, 0, 0, 0, 0, 1, 0, 1}, 2 * k16 + k8),
         16, 2, 1, ""},
        {"NES 2.0, board 256",
         RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x00, 0x08, 0x01}, 2 * k16 + k8), -1, 0, 0,
         "Mapper #256 is unsupported.\n"},
        {"NES 2.0, board 0x104 is not board 4",
         RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x40, 0x08, 0x01}, 2 * k16 + k8), -1, 0, 0,
         "Mapper #260 is unsupported.\n"},
        {"NES 2.0, sizes with byte 9",
         RawImage({'N', 'E', 'S', 0x1A, 1, 2, 0x00, 0x08, 0, 0x11}, 257 * k16 + 258 * k8), 0, 257,
         258, ""},
        {"NES 2.0, exponent form 2^15",
         RawImage({'N', 'E', 'S', 0x1A, 15 << 2, 1, 0x00, 0x08, 0, 0x0F}, 2 * k16 + k8), 0, 2, 1,
         ""},
        {"NES 2.0, exponent form 2^14 x 3",
         RawImage({'N', 'E', 'S', 0x1A, (14 << 2) | 1, 1, 0x00, 0x08, 0, 0x0F}, 3 * k16 + k8), 0, 3,
         1, ""},
        {"NES 2.0, exponent form the image does not hold",
         RawImage({'N', 'E', 'S', 0x1A, 20 << 2, 1, 0x00, 0x08, 0, 0x0F}, 2 * k16 + k8), -1, 0, 0,
         " is cut short: the header promises 1056784 bytes, the file holds 40976."},
        {"NES 2.0, exponent form of part of a bank",
         RawImage({'N', 'E', 'S', 0x1A, 10 << 2, 1, 0x00, 0x08, 0, 0x0F}, 1024 + k8), -1, 0, 0,
         " gives a ROM size that is not a whole number of banks."},
        {"NES 2.0, PAL only",
         RawImage({'N', 'E', 'S', 0x1A, 2, 1, 0x00, 0x08, 0, 0, 0, 0, 1}, 2 * k16 + k8), 0, 2, 1,
         " is made for PAL consoles; it runs here at NTSC timing.\n"},
        {"disk image with its header", RawImage({'F', 'D', 'S', 0x1A, 1}, 65500), -1, 0, 0,
         "Famicom Disk System images are not supported."},
        {"raw disk side",
         RawImage({0x01, '*', 'N', 'I', 'N', 'T', 'E', 'N', 'D', 'O', '-', 'H', 'V', 'C', '*'},
                  65500),
         -1, 0, 0, "Famicom Disk System images are not supported."},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        Ombrix_ReleaseRom();
        std::string path = TempPath("layout.nes");
        WriteFile(path, c.image);
        // The capture spans both calls, since a notice about an accepted image and the refusal of
        // a board both go to stderr.
        testing::internal::CaptureStderr();
        int read = Ombrix_ReadRom(path.c_str());
        // The board is asked for only after a successful read, as a refused image leaves no header
        // to judge.
        bool supported = read == 0 && Ombrix_BoardSupported();
        std::string said = testing::internal::GetCapturedStderr();
        if (read != 0) {
            EXPECT_EQ(c.board, -1) << Ombrix_LoadError();
            // A message that begins with a space follows the path; the disk image messages stand
            // alone, without it.
            std::string expected = c.message.rfind(" ", 0) == 0 ? path + c.message : c.message;
            EXPECT_EQ(Ombrix_LoadError(), expected);
            continue;
        }
        // A refused board is reported on stderr, in full and without the path.
        if (c.board == -1) {
            EXPECT_FALSE(supported);
            EXPECT_EQ(said, c.message);
            continue;
        }
        ASSERT_TRUE(supported) << said;
        EXPECT_EQ(said, c.message.empty() ? "" : path + c.message);
        // The read and the board check do not set MapperNo; the reset does, so it must run before
        // the number is compared.
        ASSERT_EQ(Ombrix_Reset(), 0);
        EXPECT_EQ(MapperNo, c.board);
        EXPECT_EQ(P16(), c.prg16);
        EXPECT_EQ(C8(), c.chr8);
        // The last program byte is the file's last program byte: nothing was cut or padded.
        EXPECT_EQ(ROM[c.prg16 * k16 - 1], static_cast<uint8_t>(16 + c.prg16 * k16 - 1));
    }
    // Frees the last row's image; the earlier ones were released at the top of each pass.
    Ombrix_ReleaseRom();
}
