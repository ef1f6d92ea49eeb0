// The game list's contents: the images of a folder tree sorted, the recent first, the history.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "frontend/gamelist.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

std::vector<std::string> Names(const std::vector<GameEntry> &entries) {
    std::vector<std::string> names;
    for (const GameEntry &e : entries) names.push_back((e.recent ? "*" : "") + e.name);
    return names;
}

void Touch(const std::string &path) { WriteFile(path, {'x'}); }

// A folder of images, other files, a hidden one, a sub-folder and a link back up.
std::string MakeTree() {
    std::string root = TempPath("games");
    mkdir(root.c_str(), 0755);
    mkdir((root + "/Sub").c_str(), 0755);
    mkdir((root + "/sub/").c_str(), 0755);
    for (const char *name :
         {"b.nes", "A.NES", "c.txt", ".hidden.nes", "Sub/z.nes", "sub/a.nes", "nes", "x.nes.bak"})
        Touch(root + "/" + name);
    EXPECT_EQ(symlink(root.c_str(), (root + "/loop").c_str()), 0);
    return root;
}

}  // namespace

TEST(GameList, ScansImagesOfTheTreeSortedWithoutCase) {
    std::string root = MakeTree();
    std::vector<GameEntry> entries;
    std::string error;
    ASSERT_TRUE(GameList_Scan(root + "/", entries, error)) << error;
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"A.NES", "b.nes", "sub/a.nes", "Sub/z.nes"}));
    EXPECT_EQ(entries[0].path, root + "/A.NES");
    EXPECT_FALSE(GameList_Scan(root + "/none", entries, error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(GameList, RecentGamesComeFirstInTheHistoryOrder) {
    std::string root = MakeTree();
    std::vector<GameEntry> entries;
    std::string error;
    ASSERT_TRUE(GameList_Scan(root, entries, error));
    std::string real = GameList_Absolute(root + "/x");
    real.resize(real.size() - 1);  // the folder's resolved form, with its slash
    GameList_Order(entries, {real + "Sub/z.nes", "/elsewhere/gone.nes", real + "b.nes"});
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"*Sub/z.nes", "*b.nes", "A.NES", "sub/a.nes"}));
}

TEST(GameList, HistoryKeepsTheLastTenNewestFirst) {
    std::string state = TempPath("state");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    EXPECT_EQ(GameList_HistoryPath(), state + "/ombrix/recent");
    EXPECT_TRUE(GameList_ReadHistory().empty());  // no file yet: nothing, no complaint
    std::string root = MakeTree();
    for (int i = 0; i < 12; ++i) {
        std::string game = root + "/g" + std::to_string(i) + ".nes";
        ASSERT_TRUE(GameList_Remember(game));
    }
    ASSERT_TRUE(GameList_Remember(root + "/g5.nes"));  // played again: to the front, once
    std::vector<std::string> history = GameList_ReadHistory();
    ASSERT_EQ(history.size(), GAMELIST_RECENT);
    std::string real = GameList_Absolute(root + "/g5.nes");
    EXPECT_EQ(history[0], real);
    EXPECT_EQ(history[1], GameList_Absolute(root + "/g11.nes"));
    EXPECT_EQ(std::count(history.begin(), history.end(), real), 1);
    EXPECT_EQ(history.back(), GameList_Absolute(root + "/g2.nes"));  // g0, g1 fell off
    // A name that cannot be a line is not remembered (and breaks nothing).
    EXPECT_FALSE(GameList_Remember(root + "/two\nlines.nes"));
    EXPECT_EQ(GameList_ReadHistory(), history);
    // The file is read through the size cap: a huge one is refused, the list starts empty.
    std::vector<uint8_t> huge(200 * 1024, '/');
    WriteFile(state + "/ombrix/recent", huge);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(GameList_ReadHistory().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't read the list's history"),
              std::string::npos);
    unsetenv("XDG_STATE_HOME");
}

TEST(GameList, HistoryFallsBackToTheHomeFolder) {
    unsetenv("XDG_STATE_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(GameList_HistoryPath(), "/home/player/.local/state/ombrix/recent");
    setenv("XDG_STATE_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(GameList_HistoryPath(), "/home/player/.local/state/ombrix/recent");
    unsetenv("XDG_STATE_HOME");
}
