// The quit watchdog: a quit signal that the loop does not answer still ends the program within
// its grace, with battery RAM saved from the last whole frame; an answered one is left alone.
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <cstring>
#include "core/cartridge.h"
#include "core/quitwatch.h"
#include "core/sram.h"
#include "core/state.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

constexpr int kStuckStatus = 42;

int SaveAndReport(int signal) {
    return SRAM_SaveCopy() == 0 && signal == SIGTERM ? kStuckStatus : 1;
}

// A game with battery RAM, loaded with its (missing) battery file beside it.
std::string LoadBatteryGame(const std::string &name) {
    std::string rom = TempPath(name + ".nes");
    WriteFile(rom, MakeBoardImage(0, 2, 1, 0x02));
    szRomName = rom;
    EXPECT_EQ(Ombrix_Load(rom.c_str()), 0);
    LoadSRAM();
    return rom.substr(0, rom.size() - 3) + "srm";
}

// Runs "a frame that never ends" for at most ten seconds, then gives up with status 99, so a
// watchdog that never fires fails the test instead of hanging it.
[[noreturn]] void HangForAWhile() {
    for (int i = 0; i < 1000; ++i) usleep(10000);
    _exit(99);
}

// Forked children ("fast" death tests) share the parent's files: the child's save is read here.
class QuitWatch : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

}  // namespace

TEST_F(QuitWatch, UnansweredSignalSavesTheLastWholeFrameAndEnds) {
    std::string save = LoadBatteryGame("stuck");
    std::memset(SRAM, 0x5A, sizeof SRAM);
    SRAM_KeepCopy();
    // What the stuck frame writes after the copy is not a whole frame's work: not saved.
    std::memset(SRAM, 0xEE, sizeof SRAM);
    EXPECT_EXIT(
        {
            Ombrix_WatchQuitSignals(SaveAndReport);
            raise(SIGTERM);
            HangForAWhile();
        },
        testing::ExitedWithCode(kStuckStatus), "did not stop within 500 ms of signal 15");

    // The file the child wrote reads back as the copy.
    std::memset(SRAM, 0, sizeof SRAM);
    ASSERT_EQ(LoadSRAM(), 0);
    EXPECT_EQ(access(save.c_str(), F_OK), 0);
    for (size_t i = 0; i < sizeof SRAM; ++i) ASSERT_EQ(SRAM[i], 0x5A) << "offset " << i;
}

TEST_F(QuitWatch, AnsweredSignalIsLeftToTheHost) {
    std::string save = LoadBatteryGame("answered");
    EXPECT_EXIT(
        {
            Ombrix_WatchQuitSignals(SaveAndReport);
            raise(SIGHUP);
            if (Ombrix_QuitSignal() != SIGHUP) _exit(98);
            Ombrix_QuitServiced();
            usleep(3 * QUIT_WATCH_GRACE_MS * 1000);
            _exit(7);
        },
        testing::ExitedWithCode(7), "");
    EXPECT_NE(access(save.c_str(), F_OK), 0) << "the watchdog saved though the host answered";
}

TEST_F(QuitWatch, FileSizeLimitIsNotFatal) {
    EXPECT_EXIT(
        {
            Ombrix_WatchQuitSignals(SaveAndReport);
            struct sigaction action;
            sigaction(SIGXFSZ, nullptr, &action);
            _exit(action.sa_handler == SIG_IGN ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
