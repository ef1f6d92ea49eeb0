// Counter cases: the helpers that build a table's line writes and name its rows.
#include "tests/support/counter_case.h"

namespace ombrix::test {

std::vector<LineWrite> At(int line, const std::vector<Poke> &pokes) {
    std::vector<LineWrite> writes;
    for (Poke p : pokes) writes.push_back({line, p.addr, p.value});
    return writes;
}

std::vector<LineWrite> Join(std::vector<LineWrite> a, const std::vector<LineWrite> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void PrintTo(const CounterCase &c, std::ostream *os) { *os << c.name; }

std::string CounterCaseName(const testing::TestParamInfo<CounterCase> &info) {
    return TestNameOf(info.param.name);
}

}  // namespace ombrix::test
