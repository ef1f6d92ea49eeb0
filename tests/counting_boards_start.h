// Every test of the counting boards starts as the program does: the board globals that an init
// leaves as they were (kept over a reset of the same board) are zeroed before each test, so no
// test sees what an earlier test of the same run left in them, whatever the order or filter.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include "mapper/19.h"
#include "mapper/33.h"
#include "mapper/42.h"
#include "mapper/6.h"
#include "mapper/65.h"
#include "mapper/69.h"
#include "mapper/90.h"

namespace ombrix::test {

// The values the kept globals have at program start: all zero.
inline void CountingBoards_ProgramStart() {
    Map6_IRQ_Cnt = 0;
    Map6_IRQ_Enable = 0;
    std::memset(Map6_Chr_Ram, 0, sizeof Map6_Chr_Ram);
    Map19_IRQ_Cnt = 0;
    std::memset(Map19_Chr_Ram, 0, sizeof Map19_Chr_Ram);
    std::memset(Map33_Regs, 0, sizeof Map33_Regs);
    Map42_IRQ_Enable = Map42_IRQ_Cnt = 0;
    Map65_IRQ_Cnt = Map65_IRQ_Latch = 0;
    Map65_IRQ_Enable = 0;
    Map69_Regs = 0;
    Map90_Prg_Bank_Size = Map90_Prg_Bank_6000 = Map90_Prg_Bank_E000 = 0;
    Map90_Chr_Bank_Size = Map90_Mirror_Mode = Map90_Mirror_Type = 0;
    Map90_Value1 = Map90_Value2 = 0;
}

class CountingBoardsStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override { CountingBoards_ProgramStart(); }
};

namespace {
// Installed before main runs the tests (each test program includes this header once).
const bool kCountingBoardsStartInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CountingBoardsStart);
    return true;
}();
}  // namespace

}  // namespace ombrix::test
