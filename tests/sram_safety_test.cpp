// Battery saves at the edges: planted links, two writers, stale temporaries, raw and damaged
// files from elsewhere, saving while the game runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <ctime>
#include <random>
#include "core/safefile.h"
#include "core/sram.h"
#include "core/state.h"
#include "tests/support/files.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// A fresh folder holding game.nes's save, with battery RAM filled with one value.
struct Game {
    std::string dir, rom, save;
    explicit Game(const std::string &name) {
        dir = TempPath(name);
        mkdir(dir.c_str(), 0755);
        rom = dir + "/game.nes";
        save = dir + "/game.srm";
        ROM_SRAM = 2;
        szRomName = rom;
    }
};

std::vector<uint8_t> Bytes(const std::string &text) { return {text.begin(), text.end()}; }

// Loads the file back into a scratch SRAM and says whether it decoded whole; SRAM is kept.
bool DecodesWhole(const std::string &path, std::vector<uint8_t> &contents) {
    std::vector<uint8_t> saved(SRAM, SRAM + sizeof SRAM);
    testing::internal::CaptureStderr();
    LoadSRAM();
    bool clean = testing::internal::GetCapturedStderr().empty() && SRAM_RawFile == 0;
    contents.assign(SRAM, SRAM + sizeof SRAM);
    std::memcpy(SRAM, saved.data(), sizeof SRAM);
    return clean && ReadFileBytes(path).size() > 0;
}

void MakeOld(const std::string &path) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 2 * OMBRIX_STALE_TEMP_SECONDS;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

// A link planted at a temporary's name (the fixed name of earlier versions, or one shaped like
// ours and old enough to look stale) is neither written through nor removed, and the save
// itself stays a regular file.
TEST(BatterySafety, PlantedLinksAreNeverFollowed) {
    Game g("links");
    WriteFile(g.dir + "/victim", Bytes("keep me"));
    ASSERT_EQ(symlink((g.dir + "/victim").c_str(), (g.save + ".tmp").c_str()), 0);
    ASSERT_EQ(symlink((g.dir + "/victim").c_str(), (g.save + ".tmp-AAAAAA").c_str()), 0);
    MakeOld(g.save + ".tmp-AAAAAA");
    LoadSRAM();
    std::memset(SRAM, 0x5A, sizeof SRAM);
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(ReadFileBytes(g.dir + "/victim"), Bytes("keep me"));
    struct stat st;
    ASSERT_EQ(lstat(g.save.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    ASSERT_EQ(lstat((g.save + ".tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::vector<uint8_t> back;
    EXPECT_TRUE(DecodesWhole(g.save, back));
    EXPECT_EQ(back, std::vector<uint8_t>(sizeof SRAM, 0x5A));
}

// Another instance saves the same game while this one is between writing and renaming: each
// has its own temporary, so the file ends as one whole save (the one renamed last).
TEST(BatterySafety, TwoWritersLeaveOneWholeSave) {
    Game g("writers");
    LoadSRAM();
    static bool inner_done;
    inner_done = false;
    Ombrix_ReplaceFileHook = [](const std::string &) {
        if (inner_done) return;
        inner_done = true;
        std::vector<uint8_t> mine(SRAM, SRAM + sizeof SRAM);
        std::memset(SRAM, 0x22, sizeof SRAM);
        EXPECT_EQ(SaveSRAM(), 0);
        std::memcpy(SRAM, mine.data(), sizeof SRAM);
    };
    for (size_t i = 0; i < sizeof SRAM; ++i) SRAM[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> outer(SRAM, SRAM + sizeof SRAM);
    EXPECT_EQ(SaveSRAM(), 0);
    Ombrix_ReplaceFileHook = nullptr;
    ASSERT_TRUE(inner_done);
    std::vector<uint8_t> back;
    EXPECT_TRUE(DecodesWhole(g.save, back));
    EXPECT_EQ(back, outer);
    EXPECT_EQ(FilesIn(g.dir), (std::vector<std::string>{"game.srm"}));
}

// Temporaries a crashed run left are removed at the next save; a fresh one (another instance
// writing right now) and anything that is not our regular file stay.
TEST(BatterySafety, StaleTemporariesAreRemovedSafely) {
    Game g("stale");
    WriteFile(g.save + ".tmp-OLD111", Bytes("crashed"));
    MakeOld(g.save + ".tmp-OLD111");
    WriteFile(g.save + ".tmp", Bytes("crashed, old name"));
    MakeOld(g.save + ".tmp");
    WriteFile(g.save + ".tmp-NEW222", Bytes("in progress"));
    WriteFile(g.save + ".tmp-OLD333x", Bytes("not one of ours"));
    MakeOld(g.save + ".tmp-OLD333x");
    LoadSRAM();
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(FilesIn(g.dir), (std::vector<std::string>{"game.srm", "game.srm.tmp-NEW222",
                                                        "game.srm.tmp-OLD333x"}));
}

// Other emulators write the raw 8192 bytes: loaded as they are, and written back the same way.
TEST(BatterySafety, RawSaveLoadsAndStaysRaw) {
    Game g("raw");
    std::mt19937 random(7);
    std::vector<uint8_t> raw(sizeof SRAM);
    for (uint8_t &b : raw) b = static_cast<uint8_t>(random());
    WriteFile(g.save, raw);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadSRAM(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a raw save is not damaged";
    EXPECT_EQ(std::vector<uint8_t>(SRAM, SRAM + sizeof SRAM), raw);
    SRAM[100] ^= 0xFF;
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(ReadFileBytes(g.save), std::vector<uint8_t>(SRAM, SRAM + sizeof SRAM));

    // An 8192-byte file that is one whole encoding of this format is not raw.
    Game h("encoded8192");
    // Escape 0, 8188 literals, then one item of four copies of $77 ends exactly at 8192 bytes.
    std::vector<uint8_t> file = {0x00};
    for (int i = 0; i < 8188; ++i) file.push_back(static_cast<uint8_t>(1 + i % 255));
    file.insert(file.end(), {0x00, 0x77, 0x03});
    ASSERT_EQ(file.size(), sizeof SRAM);
    WriteFile(h.save, file);
    LoadSRAM();
    EXPECT_EQ(SRAM_RawFile, 0);
    EXPECT_EQ(SRAM[8187], 1 + 8187 % 255);
    EXPECT_EQ(SRAM[8188], 0x77);
    EXPECT_EQ(SRAM[8191], 0x77);
}

// A save that does not decode is loaded as far as it goes and kept as game.srm.bak before the
// first new save replaces it.
TEST(BatterySafety, DamagedSaveIsKeptAsBak) {
    Game g("damaged");
    std::vector<uint8_t> damaged = {0x01, 0x10, 0x20, 0x01, 0x30};  // ends inside an item
    WriteFile(g.save, damaged);
    testing::internal::CaptureStderr();
    LoadSRAM();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
    EXPECT_EQ(SRAM[0], 0x10);
    EXPECT_EQ(SRAM[1], 0x20);
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(ReadFileBytes(g.save + ".bak"), damaged);
    std::vector<uint8_t> back;
    EXPECT_TRUE(DecodesWhole(g.save, back));

    // The next save does not touch the copy again.
    WriteFile(g.save + ".bak", Bytes("edited by the player"));
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(ReadFileBytes(g.save + ".bak"), Bytes("edited by the player"));
}

// A save whose folder is full fails with a message and keeps the old file; the damaged
// original is not lost either.
TEST(BatterySafety, FailedBackupStopsTheSave) {
    Game g("fullbak");
    std::vector<uint8_t> damaged = {0x01, 0x10, 0x01};
    WriteFile(g.save, damaged);
    testing::internal::CaptureStderr();
    LoadSRAM();
    testing::internal::GetCapturedStderr();
    int result = 0;
    std::string message = StderrOf([&] {
        NoFileSpace full;
        result = SaveSRAM();
    });
    EXPECT_EQ(result, -1);
    EXPECT_NE(message.find(".bak"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(g.save), damaged);
}

// While the game runs, a change is saved once battery RAM has been quiet for a while; a game
// that keeps writing is not saved on every write, and an unchanged RAM is never rewritten.
TEST(BatterySafety, SavesWhileRunningAfterAQuietSpell) {
    Game g("autosave");
    LoadSRAM();
    auto frames = [](uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) SRAM_AutosaveFrame();
    };
    frames(600);
    EXPECT_EQ(FilesIn(g.dir), std::vector<std::string>{}) << "nothing changed: nothing written";

    SRAM[10] = 1;
    for (uint32_t i = 0; i < 300; ++i) {  // a game writing its save every frame for 5 s
        SRAM[11] = static_cast<uint8_t>(i);
        SRAM_AutosaveFrame();
    }
    EXPECT_EQ(FilesIn(g.dir), std::vector<std::string>{}) << "still changing: not saved yet";
    frames(SRAM_AUTOSAVE_QUIET_FRAMES + SRAM_AUTOSAVE_LOOK_FRAMES);
    std::vector<uint8_t> back;
    ASSERT_TRUE(DecodesWhole(g.save, back));
    EXPECT_EQ(back, std::vector<uint8_t>(SRAM, SRAM + sizeof SRAM));

    struct stat before, after;
    stat(g.save.c_str(), &before);
    frames(600);
    stat(g.save.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino) << "saved again although nothing changed";
}

// An 8192-byte file that decodes whole is read as this format only when encoding what it
// decodes to gives the same bytes back (this program would have written exactly this file);
// otherwise it is another emulator's raw RAM. Either way, saving unchanged RAM writes the same
// file back: the choice never changes what is on disk.
TEST(BatterySafety, AmbiguousFilesOfExactly8192Bytes) {
    // Escape 0, one item of four 7s, then 8188 literals: both readings cover all 8192 bytes.
    auto file_with = [](const std::vector<uint8_t> &rest) {
        std::vector<uint8_t> file = {0x00, 0x00, 0x07, 0x03};
        file.insert(file.end(), rest.begin(), rest.end());
        return file;
    };
    std::vector<uint8_t> plain, with_long_run;
    for (int i = 0; i < 8188; ++i) plain.push_back(static_cast<uint8_t>(1 + i % 255));
    with_long_run = plain;
    // Five equal literals: this program would have written them as an item, so not its file.
    for (int i = 100; i < 105; ++i) with_long_run[i] = 0x42;
    const struct {
        const char *name;
        std::vector<uint8_t> file;
        bool raw;
    } cases[] = {
        {"round-trips: this format", file_with(plain), false},
        {"decodes whole, does not round-trip: raw", file_with(with_long_run), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file.size(), sizeof SRAM);
        Game g(std::string("ambiguous") + (c.raw ? "raw" : "ours"));
        WriteFile(g.save, c.file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadSRAM(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(SRAM_RawFile, c.raw ? 1 : 0);
        if (c.raw) {
            EXPECT_EQ(std::vector<uint8_t>(SRAM, SRAM + sizeof SRAM), c.file);
        } else {
            EXPECT_EQ(SRAM[0], 0x07);
            EXPECT_EQ(SRAM[3], 0x07);
            EXPECT_EQ(SRAM[4], 1);
        }
        ASSERT_EQ(SaveSRAM(), 0);
        EXPECT_EQ(ReadFileBytes(g.save), c.file) << "saving unchanged RAM changed the file";
    }
}

// Each damaged save is kept under the first free numbered name: game.srm.bak, then
// game.srm.bak2, ...; an earlier copy is never replaced.
TEST(BatterySafety, SecondDamagedSaveGetsItsOwnBackup) {
    Game g("damagedtwice");
    const std::vector<std::vector<uint8_t>> damaged = {
        {0x01, 0x10, 0x20, 0x01, 0x30}, {0x02, 0x55, 0x02}, {0x03}};
    const char *names[] = {".bak", ".bak2", ".bak3"};
    for (size_t i = 0; i < damaged.size(); ++i) {
        WriteFile(g.save, damaged[i]);
        testing::internal::CaptureStderr();
        LoadSRAM();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("damaged"), std::string::npos);
        ASSERT_EQ(SaveSRAM(), 0);
        for (size_t k = 0; k <= i; ++k)
            EXPECT_EQ(ReadFileBytes(g.save + names[k]), damaged[k]) << "copy " << names[k];
    }
    // A link at the next name counts as taken: it is neither followed nor replaced.
    symlink("/nonexistent-target", (g.save + ".bak4").c_str());
    WriteFile(g.save, damaged[0]);
    testing::internal::CaptureStderr();
    LoadSRAM();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(SaveSRAM(), 0);
    EXPECT_EQ(ReadFileBytes(g.save + ".bak5"), damaged[0]);
    char target[64] = {};
    EXPECT_GT(readlink((g.save + ".bak4").c_str(), target, sizeof target - 1), 0);
}
