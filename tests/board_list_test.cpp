// The board list is written once, in mapper/boards.def: the table follows it, and README's
// list of boards must say the same.
#include <gtest/gtest.h>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "mapper/mapper.h"

using namespace ombrix;

namespace {

std::string ReadSource(const std::string &relative) {
    std::ifstream file(std::string(OMBRIX_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<int> Numbers(const std::string &text, const std::regex &pattern) {
    std::vector<int> numbers;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        numbers.push_back(std::stoi((*it)[1].str()));
    return numbers;
}

// The BOARD(N) lines of mapper/boards.def, comments left out.
std::vector<int> ListedBoards() {
    std::string text = ReadSource("mapper/boards.def");
    text = std::regex_replace(text, std::regex("//[^\n]*"), "");
    return Numbers(text, std::regex(R"(BOARD\((\d+)\))"));
}

std::vector<int> TableBoards() {
    std::vector<int> boards;
    for (const MapperTable_tag *entry = MapperTable; entry->nMapperNo != -1; ++entry)
        boards.push_back(entry->nMapperNo);
    return boards;
}

}  // namespace

TEST(BoardList, TableFollowsTheList) {
    std::vector<int> listed = ListedBoards();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(TableBoards(), listed);
}

// README: "The N boards (...) emulated so far: 0, 1, ... . An image made for another board".
TEST(BoardList, ReadmeNamesTheListedBoards) {
    std::string readme = ReadSource("README.md");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        readme, m, std::regex(R"(The (\d+) boards \([^)]*\) emulated so far:([^.]*)\.)")))
        << "README's board list not found";
    std::vector<int> named = Numbers(m[2].str(), std::regex(R"((\d+))"));
    EXPECT_EQ(named, ListedBoards());
    EXPECT_EQ(std::stoi(m[1].str()), static_cast<int>(named.size()));
}
