// The front end's key table: the one list that the key handler, the controls file's reserved
// keys, --help and README's key table follow.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include "frontend/bindings.h"
#include "frontend/keys.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// The rows of README's key table, as "| key | does |" lines, in order.
std::vector<std::string> ReadmeKeyRows() {
    std::ifstream readme(std::string(OMBRIX_SOURCE_DIR) + "/README.md");
    std::vector<std::string> rows;
    std::string line;
    bool in_table = false;
    while (std::getline(readme, line)) {
        if (line == "| Key | Does |") {
            in_table = true;
            continue;
        }
        if (in_table && line.rfind("|---", 0) == 0) continue;
        if (in_table && line.rfind("| ", 0) != 0) break;
        if (in_table) rows.push_back(line);
    }
    return rows;
}

}  // namespace

// README lists the two controller rows, then exactly the table's keys with the table's texts.
TEST(Keys, ReadmeTableIsTheKeyTable) {
    std::vector<std::string> rows = ReadmeKeyRows();
    constexpr size_t kControllerRows = 2;
    ASSERT_GE(rows.size(), kControllerRows) << "no key table in README.md";
    std::vector<std::string> readme(rows.begin() + kControllerRows, rows.end()), table;
    for (int i = 0; i < Keys_Count(); ++i)
        table.push_back(std::string("| ") + Keys_Table()[i].label + " | " + Keys_Table()[i].does +
                        " |");
    EXPECT_EQ(readme, table);
}

// No key appears twice, every key is refused by the controls file, and a key outside the table
// is free to bind; the handler of each row is there.
TEST(Keys, EveryKeyIsReservedOnceAndHandled) {
    for (int i = 0; i < Keys_Count(); ++i) {
        const FrontendKey &row = Keys_Table()[i];
        SCOPED_TRACE(row.label);
        EXPECT_EQ(Keys_Find(row.key), &row) << "a key in two rows";
        EXPECT_TRUE(Bindings_IsReserved(row.key));
        EXPECT_NE(row.down, nullptr);
        std::vector<std::string> problems;
        Bindings_Parse(std::string("pad1.a = ") + SDL_GetKeyName(row.key) + "\n", problems);
        EXPECT_EQ(problems.size(), 1u) << "the controls file bound a front-end key";
    }
    EXPECT_FALSE(Bindings_IsReserved(SDLK_q));
    EXPECT_EQ(Keys_Find(SDLK_q), nullptr);
}

// --help lists every key with its text, without README's code marks.
TEST(Keys, HelpListsEveryKey) {
    char *text = nullptr;
    size_t size = 0;
    std::FILE *out = open_memstream(&text, &size);
    Keys_PrintHelp(out);
    std::fclose(out);
    std::string help(text, size);
    std::free(text);
    EXPECT_EQ(help.find('`'), std::string::npos);
    for (int i = 0; i < Keys_Count(); ++i) {
        SCOPED_TRACE(Keys_Table()[i].label);
        EXPECT_NE(help.find(std::string("  ") + Keys_Table()[i].label + " "), std::string::npos);
    }
}
