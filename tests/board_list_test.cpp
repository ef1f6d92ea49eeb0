// The board list is written once, in mapper/boards.def: the table follows it, and README's
// list of boards must say the same.
#include <gtest/gtest.h>
#include <fstream>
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

// Every run of digits in the text, as numbers.
std::vector<int> Numbers(const std::string &text) {
    std::vector<int> numbers;
    for (size_t i = 0; i < text.size();) {
        size_t end = text.find_first_not_of("0123456789", i);
        if (end == std::string::npos) end = text.size();
        if (end > i) {
            numbers.push_back(std::stoi(text.substr(i, end - i)));
            i = end;
        } else {
            ++i;
        }
    }
    return numbers;
}

// The BOARD(N) lines of mapper/boards.def; comment lines are left out.
std::vector<int> ListedBoards() {
    std::istringstream text(ReadSource("mapper/boards.def"));
    std::string line, boards;
    while (std::getline(text, line))
        if (line.rfind("BOARD(", 0) == 0) boards += line + "\n";
    return Numbers(boards);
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
    size_t list = readme.find("emulated so far:");
    ASSERT_NE(list, std::string::npos) << "README's board list not found";
    size_t intro = readme.rfind("The ", list);
    ASSERT_NE(intro, std::string::npos);
    size_t end = readme.find('.', list);
    ASSERT_NE(end, std::string::npos);
    std::vector<int> count = Numbers(readme.substr(intro, readme.find(' ', intro + 4) - intro));
    std::vector<int> named = Numbers(readme.substr(list, end - list));
    EXPECT_EQ(named, ListedBoards());
    ASSERT_EQ(count.size(), 1u);
    EXPECT_EQ(count[0], static_cast<int>(named.size()));
}

// Every board this emulator is meant to know, by number: the table holds exactly these.
TEST(BoardList, TableHoldsEveryBoardOfTheEmulator) {
    const std::vector<int> expected = {
        0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  13,  15,  16,  17,  18,  19,
        21,  22,  23,  24,  25,  26,  32,  33,  34,  40,  41,  42,  43,  44,  45,  46,  47,  48,
        49,  50,  51,  57,  58,  60,  61,  62,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,
        74,  75,  76,  77,  78,  79,  80,  82,  83,  85,  86,  87,  88,  89,  90,  91,  92,  93,
        94,  95,  96,  97,  99,  100, 101, 105, 107, 108, 109, 110, 112, 113, 114, 115, 116, 117,
        118, 119, 122, 133, 134, 135, 140, 151, 160, 180, 181, 182, 183, 185, 187, 188, 189, 191,
        193, 194, 200, 201, 202, 222, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236,
        240, 241, 242, 243, 244, 245, 246, 248, 249, 251, 252, 255};
    EXPECT_EQ(expected.size(), 138u);
    EXPECT_EQ(TableBoards(), expected);
}
