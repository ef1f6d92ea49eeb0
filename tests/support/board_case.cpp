// The board-test harness: table cases with readable traces, and the line-by-line counter run.
#include "tests/support/board_case.h"
#include <cstdio>
#include "core/cartridge.h"
#include "core/savestate.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "cpu/k6502.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

namespace ombrix::test {

// Checks boards by their effect on the console's global bank pointers. CheckBoardCase builds an
// image for a table row, loads it, replays the row's writes through K6502_Write and compares the
// page numbers behind the pointers with the expected ones. RunLines does the same job for line
// counters: it drives MapperHSync one scanline at a time and records the lines that end with
// IRQ_State at 0. Both work on global console state, so an image has to be loaded before any write
// or line is run.
Pages PageRun(int first, int count) {
    Pages pages;
    for (int i = 0; i < count; ++i) pages.push_back(first + i);
    return pages;
}

std::vector<Poke> Serial(uint16_t addr, uint8_t value) {
    std::vector<Poke> writes;
    // Only bits 0 to 4 are sent: $12 (binary 10010) becomes stores of 0, 1, 0, 0, 1, and higher
    // bits are dropped.
    for (int bit = 0; bit < 5; ++bit)
        writes.push_back({addr, static_cast<uint8_t>((value >> bit) & 1)});
    return writes;
}

std::vector<Poke> Then(std::initializer_list<std::vector<Poke>> parts) {
    std::vector<Poke> all;
    for (const std::vector<Poke> &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The program page behind $6000, or kCartRam.
static int SramBankPage() {
    return SRAMBANK == SRAM ? kCartRam : static_cast<int>((SRAMBANK - ROM) / 0x2000);
}

static bool InVrom(const uint8_t *bank) {
    return VROM != nullptr && bank >= VROM && bank < VROM + VROM_Size8K * 0x2000;
}

Pages NameTables() {
    Pages pages = NameTablePages();
    // NameTablePages measures every slot from PPURAM, which means nothing for a slot on pattern
    // ROM, so those entries are replaced. PPUBANK[9] at VROM + 0x800 gives pages[1] = 2002.
    for (int i = 0; i < 4; ++i)
        if (InVrom(PPUBANK[8 + i]))
            pages[i] = Vrom(static_cast<int>((PPUBANK[8 + i] - VROM) / 0x400));
    return pages;
}

std::string Writes(const std::vector<Poke> &writes) {
    std::string text;
    char buf[16];
    for (const Poke &w : writes) {
        std::snprintf(buf, sizeof buf, " $%04X=$%02X", w.addr, w.value);
        text += buf;
    }
    return text;
}

static std::string Describe(const BoardCase &c) {
    char flags[16];
    std::snprintf(flags, sizeof flags, "$%02X", c.flags6);
    std::string text = "board " + std::to_string(c.board) + " (" + c.name + "), P16 " +
                       std::to_string(c.prg16) + ", C8 " + std::to_string(c.chr8) + ", flags6 " +
                       flags;
    if (!c.earlier_run.empty()) text += ", earlier run:" + Writes(c.earlier_run) + ", then";
    return text + ", writes:" + Writes(c.writes);
}

// The writes as a program in work RAM, LDA #value then STA address for each, run as one burst
// that ends with the last store: the processor makes them as a game does, through its own
// paths to the board (which may hold a run of stores back until the burst ends).
static void StoreThroughProcessor(const std::vector<Poke> &writes) {
    constexpr uint16_t kAt = 0x0200;  // past zero page and the stack
    constexpr int kCyclesEach = 2 + 4;
    ASSERT_LE(writes.size() * 5, sizeof RAM - kAt);
    uint16_t at = kAt;
    for (const Poke &w : writes) {
        const uint8_t code[] = {0xA9, w.value, 0x8D, static_cast<uint8_t>(w.addr),
                                static_cast<uint8_t>(w.addr >> 8)};
        for (uint8_t byte : code) RAM[at++] = byte;
    }
    PC = kAt;
    g_wPassedClocks = 0;
    K6502_Step(static_cast<uint16_t>(writes.size() * kCyclesEach));
    ASSERT_EQ(PC, at);
}

static void CheckLayouts(const BoardCase &c) {
    EXPECT_EQ(ProgramWindowPages(), c.prg);
    // The numbers stored in the pages agree with the pointers: no window starts mid-page.
    Pages stored = ProgramPages();
    for (size_t i = 0; i < stored.size() && i < c.prg.size(); ++i)
        EXPECT_EQ(stored[i], c.prg[i] & 0xFF) << "window " << i;
    EXPECT_EQ(PatternSlots(), c.chr);
    EXPECT_EQ(NameTables(), c.nametables);
    if (c.sram != kSramUnchecked) {
        EXPECT_EQ(SramBankPage(), c.sram);
    }
}

void CheckBoardCase(const BoardCase &c) {
    SCOPED_TRACE(Describe(c));
    std::vector<uint8_t> image = MakeBoardImage(c.board, c.prg16, c.chr8, c.flags6);
    if (!c.earlier_run.empty()) {
        ASSERT_EQ(LoadImage(image), 0);
        for (const Poke &w : c.earlier_run) K6502_Write(w.addr, w.value);
    }
    ASSERT_EQ(LoadImage(image), 0);
    ASSERT_EQ(MapperNo, c.board);
    // The writes are made twice from the same start, restored from a snapshot: some boards
    // keep registers across a load of the image.
    std::vector<uint8_t> start(Snapshot_MemorySize());
    ASSERT_TRUE(Snapshot_SaveMemory(start.data(), start.size()));
    for (const Poke &w : c.writes) K6502_Write(w.addr, w.value);
    {
        SCOPED_TRACE("written to the bus");
        CheckLayouts(c);
    }
    if (c.writes.empty()) return;
    ASSERT_TRUE(Snapshot_LoadMemory(start.data(), start.size()));
    StoreThroughProcessor(c.writes);
    SCOPED_TRACE("stored by the processor");
    CheckLayouts(c);
}

void PrintTo(const BoardCase &c, std::ostream *os) {
    *os << "board " << c.board << " (" << c.name << ")";
}

std::string TestNameOf(const char *text) {
    std::string name;
    for (const char *p = text; *p; ++p) {
        char ch = *p;
        bool alnum =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        name += alnum ? ch : '_';
    }
    return name;
}

std::string BoardCaseName(const testing::TestParamInfo<BoardCase> &info) {
    return "b" + std::to_string(info.param.board) + "_" + TestNameOf(info.param.name);
}

// writes_for_lines: how many lines from the start the writes are made on (every pass, or only
// the first frame's).
static std::vector<int> RunLines(const std::vector<LineWrite> &writes, int first_line, int lines,
                                 const std::vector<Poke> &acknowledge, int writes_for_lines) {
    std::vector<int> requests;
    for (int n = 0; n < lines; ++n) {
        // Lines are numbered 0 to 262: starting at 260, five steps run 260, 261, 262, 0, 1.
        int line = (first_line + n) % 263;
        PPU_Scanline = static_cast<uint16_t>(line);
        if (n < writes_for_lines)
            for (const LineWrite &w : writes)
                if (w.line == line) K6502_Write(w.addr, w.value);
        // Set back to 1 after the line's writes, so that a 0 seen below comes from this
        // MapperHSync call and not from an earlier request.
        IRQ_State = 1;
        MapperHSync();
        if (IRQ_State == 0) {
            requests.push_back(line);
            for (const Poke &w : acknowledge) K6502_Write(w.addr, w.value);
        }
    }
    return requests;
}

std::vector<int> RequestLines(const std::vector<LineWrite> &writes, int first_line, int lines,
                              const std::vector<Poke> &acknowledge) {
    return RunLines(writes, first_line, lines, acknowledge, lines);
}

std::vector<int> RequestLinesOnce(const std::vector<LineWrite> &writes, int first_line, int lines,
                                  const std::vector<Poke> &acknowledge) {
    // 263 steps visit each line number exactly once, whatever first_line is, so no write is
    // repeated on a later pass.
    return RunLines(writes, first_line, lines, acknowledge, 263);
}

}  // namespace ombrix::test
