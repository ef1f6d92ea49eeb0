// Battery RAM files: the run-length code byte for byte, round trips, names, failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <random>
#include "core/sram.h"
#include "core/state.h"
#include "tests/support/files.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A fresh directory per test, with an image name inside it.
std::string Dir(const std::string &name) {
    std::string dir = TempPath(name);
    mkdir(dir.c_str(), 0755);
    return dir;
}

// Sets the globals that LoadSRAM works from: ROM_SRAM says there is battery RAM (a later test sets
// it to 0 for none), and szRomName is the path from which the save's name is derived.
void UseBattery(const std::string &rom) {
    ROM_SRAM = 2;
    szRomName = rom;
}

// Saves the current SRAM without a LoadSRAM before it, so the save flag and the file name, which
// loading would set, are set by hand. The name is cut at the last dot of the whole path, so rom
// must have an extension.
std::vector<uint8_t> SaveAndRead(const std::string &rom) {
    UseBattery(rom);
    nSRAM_SaveFlag = 1;
    szSaveName = rom.substr(0, rom.rfind('.')) + ".srm";
    EXPECT_EQ(SaveSRAM(), 0);
    return ReadFileBytes(szSaveName);
}

}  // namespace

TEST(BatteryFile, WorkedExamplesByteForByte) {
    std::string rom = Dir("examples") + "/game.nes";

    std::memset(SRAM, 0, sizeof SRAM);
    // The first byte names the escape. A run is then escape, value and length minus one, so 0xFF
    // stands for 256 bytes; 32 runs cover all 8192 and the file is 1 + 32 x 3 = 97 bytes long.
    std::vector<uint8_t> expected = {0x01};
    for (int i = 0; i < 32; ++i) expected.insert(expected.end(), {0x01, 0x00, 0xFF});
    EXPECT_EQ(SaveAndRead(rom), expected) << "all-zero RAM: escape 1, 32 runs of 256";

    // A single byte equal to the escape: 0x01 occurs only at an odd offset, so it is the escape.
    SRAM[1] = 0x01;
    // After the escape comes offset 0 as a plain zero, then offset 1 as a run of one. The zeros
    // left are 8190 = 31 x 256 + 254, hence the final length byte 0xFD.
    expected = {0x01, 0x00, 0x01, 0x01, 0x00};
    for (int i = 0; i < 31; ++i) expected.insert(expected.end(), {0x01, 0x00, 0xFF});
    expected.insert(expected.end(), {0x01, 0x00, 0xFD});
    EXPECT_EQ(SaveAndRead(rom), expected) << "the escape byte itself is written as E, E, 0";
}

TEST(BatteryFile, RunsLiteralsAndLongRuns) {
    std::string rom = Dir("runs") + "/game.nes";
    // Layout: 300 x 0xAA, then 2 x 0x11, 3 x 0x22, 4 x 0x33, then zeros.
    std::memset(SRAM, 0, sizeof SRAM);
    std::memset(SRAM, 0xAA, 300);
    std::memset(SRAM + 300, 0x11, 2);
    std::memset(SRAM + 302, 0x22, 3);
    std::memset(SRAM + 305, 0x33, 4);
    std::vector<uint8_t> file = SaveAndRead(rom);
    uint8_t e = file[0];
    EXPECT_EQ(e, 0x01);
    // The 300 bytes split into 256 and 44, and 44 - 1 is 0x2B. Two or three equal bytes stay
    // literal, as a run costs three bytes itself; four are the first to be coded as a run, with
    // length byte 0x03.
    std::vector<uint8_t> head(file.begin() + 1, file.begin() + 15);
    EXPECT_EQ(head, (std::vector<uint8_t>{e, 0xAA, 0xFF, e, 0xAA, 0x2B, 0x11, 0x11, 0x22, 0x22,
                                          0x22, e, 0x33, 0x03}));
}

TEST(BatteryFile, RoundTripsAnyContents) {
    std::string rom = Dir("roundtrip") + "/game.nes";
    std::mt19937 random(1234);
    std::vector<std::pair<const char *, std::vector<uint8_t>>> contents;
    std::vector<uint8_t> bytes(0x2000);
    for (auto &b : bytes) b = static_cast<uint8_t>(random());
    contents.push_back({"random", bytes});
    // With 1 as the escape, each of the 4096 ones takes three bytes and each zero takes one: 1 +
    // 4096 x 3 + 4096 = 16385 bytes, about twice the size of the RAM.
    for (int i = 0; i < 0x2000; ++i) bytes[i] = (i & 1) ? 0x01 : 0x00;
    contents.push_back({"escape at every odd offset (longer than 8192)", bytes});
    // The repeated fives come in threes, one short of the length that is coded as a run.
    for (int i = 0; i < 0x2000; ++i) bytes[i] = static_cast<uint8_t>(i % 7 < 3 ? 5 : i);
    contents.push_back({"short runs", bytes});

    for (auto &[name, data] : contents) {
        SCOPED_TRACE(name);
        std::memcpy(SRAM, data.data(), 0x2000);
        std::vector<uint8_t> file = SaveAndRead(rom);
        // Wiping SRAM with another value makes sure that what is compared below came from the
        // file.
        std::memset(SRAM, 0xEE, sizeof SRAM);
        UseBattery(rom);
        ASSERT_EQ(LoadSRAM(), 0);
        EXPECT_EQ(std::memcmp(SRAM, data.data(), 0x2000), 0);
        if (std::string(name).find("longer") != std::string::npos) {
            EXPECT_GT(file.size(), 8192u);
        }
    }
}

TEST(BatteryFile, NamesBelongToTheImage) {
    struct NameCase {
        const char *rom, *save;
    };
    // Only a dot after the last slash starts an extension, and only the last such dot: c.d.nes
    // keeps c.d, and saves.old/game keeps its folder whole.
    const NameCase cases[] = {
        {"games/mario.nes", "games/mario.srm"},
        {"saves.old/game", "saves.old/game.srm"},
        {"game", "game.srm"},
        {"a.b/c.d.nes", "a.b/c.d.srm"},
    };
    for (const NameCase &c : cases) {
        UseBattery(c.rom);
        // Only the name that LoadSRAM sets matters here; the capture keeps its messages out of the
        // test's output.
        testing::internal::CaptureStderr();
        LoadSRAM();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(szSaveName, c.save);
    }
    // Without battery RAM loading succeeds with nothing to do, and the cleared flag turns saving
    // off.
    ROM_SRAM = 0;
    EXPECT_EQ(LoadSRAM(), 0);
    EXPECT_EQ(nSRAM_SaveFlag, 0);
}

TEST(BatteryFile, FallsBackToTheOldNameOnceAndSavesUnderTheNewOne) {
    std::string dir = Dir("legacy");
    mkdir((dir + "/saves.old").c_str(), 0755);
    std::memset(SRAM, 0x42, sizeof SRAM);
    // The old rule cut at the last dot of the whole path, so this image, which has no extension,
    // led to saves.srm one folder up.
    std::string rom = dir + "/saves.old/game";
    UseBattery(rom);
    nSRAM_SaveFlag = 1;
    szSaveName = dir + "/saves.srm";  // where an earlier version kept it
    ASSERT_EQ(SaveSRAM(), 0);

    std::memset(SRAM, 0, sizeof SRAM);
    ASSERT_EQ(LoadSRAM(), 0);
    EXPECT_EQ(SRAM[100], 0x42);
    // The contents came from the old file, but the name is already the new one, so the next save
    // goes there.
    EXPECT_EQ(szSaveName, rom + ".srm");
    std::vector<uint8_t> legacy = ReadFileBytes(dir + "/saves.srm");
    std::memset(SRAM, 0x24, sizeof SRAM);
    ASSERT_EQ(SaveSRAM(), 0);

    // From now on the new file is the one read; the old one is left as it was.
    std::memset(SRAM, 0, sizeof SRAM);
    ASSERT_EQ(LoadSRAM(), 0);
    EXPECT_EQ(SRAM[100], 0x24);
    EXPECT_EQ(ReadFileBytes(dir + "/saves.srm"), legacy);
}

TEST(BatteryFile, MissingFileStartsClearedAndIsCreated) {
    std::string rom = Dir("missing") + "/game.nes";
    std::memset(SRAM, 0, sizeof SRAM);
    UseBattery(rom);
    // Here -1 means only that nothing was read. The flag is set all the same, or the first save
    // could never create the file.
    EXPECT_EQ(LoadSRAM(), -1);
    EXPECT_EQ(nSRAM_SaveFlag, 1);
    EXPECT_EQ(SaveSRAM(), 0);
    // All-zero RAM is the escape and 32 runs of three bytes.
    EXPECT_EQ(ReadFileBytes(szSaveName).size(), 97u);
}

TEST(BatteryFile, FailedSaveKeepsTheOldFile) {
    std::string dir = Dir("failed");
    std::string rom = dir + "/game.nes";
    std::memset(SRAM, 0x33, sizeof SRAM);
    std::vector<uint8_t> old = SaveAndRead(rom);
    // No room for a single byte (as on a full disk) makes the save fail, also for root.
    std::memset(SRAM, 0x44, sizeof SRAM);
    int result = 0;
    std::string message = StderrOf([&] {
        // The guard lives only inside the lambda, so the limit covers the save and not the checks
        // after it.
        NoFileSpace full;
        result = SaveSRAM();
    });
    EXPECT_EQ(result, -1);
    EXPECT_NE(message.find(szSaveName), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(szSaveName), old);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"game.srm"})) << "no temporary left behind";
}

TEST(BatteryFile, UnreadableSaveIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
    std::string rom = Dir("unreadable") + "/game.nes";
    std::memset(SRAM, 0x55, sizeof SRAM);
    std::vector<uint8_t> old = SaveAndRead(rom);
    // With mode 0 the file exists but cannot be opened for reading, which must be told apart from
    // a file that is missing.
    chmod(szSaveName.c_str(), 0);
    UseBattery(rom);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSRAM(), -1);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(nSRAM_SaveFlag, 0);
    // With the flag at 0 the save reports success without writing, so 0 alone does not prove that
    // a file was written.
    EXPECT_EQ(SaveSRAM(), 0);
    // The permissions must come back before the contents can be read for the comparison.
    chmod(szSaveName.c_str(), 0644);
    EXPECT_EQ(ReadFileBytes(szSaveName), old);
}

TEST(BatteryFile, UnreadableDirectoryEntryIsNeverOverwritten) {
    // A directory under the save's name cannot be read as a file, whoever runs the test.
    std::string rom = Dir("dirsave") + "/game.nes";
    mkdir((rom.substr(0, rom.size() - 4) + ".srm").c_str(), 0755);
    UseBattery(rom);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSRAM(), -1);
    EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
    // A missing file also returns -1 but leaves the flag at 1. Here something already lies under
    // the save's name, so saving is turned off.
    EXPECT_EQ(nSRAM_SaveFlag, 0);
}

TEST(BatteryFile, UnreadableOldNameStillSavesUnderTheNewOne) {
    // The old-name file is never written, so it cannot be lost by saving under the new name.
    std::string dir = Dir("oldunreadable");
    mkdir((dir + "/saves.old").c_str(), 0755);
    mkdir((dir + "/saves.srm").c_str(), 0755);  // what the old rule names, unreadable as a file
    std::string rom = dir + "/saves.old/game";
    UseBattery(rom);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSRAM(), -1);
    // The message has to name the old file, since that is the one that could not be read.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("saves.srm"), std::string::npos);
    EXPECT_EQ(nSRAM_SaveFlag, 1);
    EXPECT_EQ(SaveSRAM(), 0);
    EXPECT_FALSE(ReadFileBytes(rom + ".srm").empty());
}

TEST(BatteryFile, DamagedFilesLoadWhatTheyHold) {
    std::string rom = Dir("damaged") + "/game.nes";
    UseBattery(rom);
    std::string save = rom.substr(0, rom.size() - 4) + ".srm";
    struct DamageCase {
        const char *name;
        std::vector<uint8_t> file;
        size_t filled;  // bytes of SRAM the file sets to 0x77
    };
    // In the second case 0x77 0xFF after the escape fills 256 bytes, and the next item lacks its
    // length byte, so it adds nothing. The empty file leaves SRAM as it was cleared.
    const DamageCase cases[] = {
        {"short: one literal", {0x01, 0x77}, 1},
        {"short: cut inside an item", {0x01, 0x01, 0x77, 0xFF, 0x01, 0x77}, 256},
        {"run past the end", {0x01, 0x01, 0x77, 0xFF, 0x01, 0x77, 0xFF}, 512},
        {"empty", {}, 0},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = c.file;
        // This case's bytes are built here in place of those in the table, and the expected count
        // below is likewise the full 0x2000.
        if (std::string(c.name) == "run past the end") {
            // 31 full runs (7936 bytes), then one of 256 that would pass offset 8191 by 0.
            file = {0x01};
            for (int i = 0; i < 31; ++i) file.insert(file.end(), {0x01, 0x77, 0xFF});
            // Two literals move the offset from 7936 to 7938, so a run of 256 would end at 8194.
            file.insert(file.end(), {0x77, 0x77});
            file.insert(file.end(), {0x01, 0x77, 0xFF});  // 254 bytes fit, 2 are clipped
        }
        WriteFile(save, file);
        std::memset(SRAM, 0, sizeof SRAM);
        testing::internal::CaptureStderr();
        // Damaged contents still count as loaded and return 0, unlike a missing or unreadable
        // file.
        EXPECT_EQ(LoadSRAM(), 0);
        std::string warning = testing::internal::GetCapturedStderr();
        // Each damaged file gives exactly one line of warning, however it is damaged.
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
        size_t filled = std::string(c.name) == "run past the end" ? 0x2000 : c.filled;
        for (size_t i = 0; i < 0x2000; ++i)
            ASSERT_EQ(SRAM[i], i < filled ? 0x77 : 0) << "offset " << i;
    }
}

TEST(BatteryFile, PathsLongerThan255CharactersWork) {
    std::string dir = Dir("long");
    for (int i = 0; i < 3; ++i) {
        // Each folder name is 120 letters, within the usual limit of 255 for one name, while the
        // three with their slashes add 363 characters to the path.
        dir += "/" + std::string(120, 'a' + i);
        mkdir(dir.c_str(), 0755);
    }
    std::string rom = dir + "/game.nes";
    ASSERT_GT(rom.size(), 300u);
    std::memset(SRAM, 0x5A, sizeof SRAM);
    UseBattery(rom);
    testing::internal::CaptureStderr();
    LoadSRAM();  // nothing there yet
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(szSaveName, dir + "/game.srm");
    std::memset(SRAM, 0, sizeof SRAM);
    ASSERT_EQ(LoadSRAM(), 0);
    // The last byte of the 8 KiB shows that the file was read to its end.
    EXPECT_EQ(SRAM[0x1FFF], 0x5A);
}
