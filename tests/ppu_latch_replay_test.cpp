// Latch boards drawn through the renderer's memo of their reports: every line, the board's
// latches and the pattern pages after it, and a state saved part-way, as when every fetch is
// reported.
#include <gtest/gtest.h>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>
#include "core/savestate.h"
#include "core/state.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/latch.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// ---- What a line leaves ------------------------------------------------------------------

// A line's pixels and everything the board and the pattern cache hold after it.
struct LineState {
    std::vector<uint16_t> pixels;
    uint8_t latch[2][3];
    uint8_t *bank[8];
    uint8_t *prev[8];
    const uint8_t *chr[8];
    uint8_t marked;

    bool operator==(const LineState &o) const {
        return pixels == o.pixels && !std::memcmp(latch, o.latch, sizeof latch) &&
               !std::memcmp(bank, o.bank, sizeof bank) && !std::memcmp(prev, o.prev, sizeof prev) &&
               !std::memcmp(chr, o.chr, sizeof chr) && marked == o.marked;
    }
};

// The board's latch bytes, wherever the board keeps them (its WatchedLatch says), and the
// tiles it registered.
uint8_t *g_latch_bytes[2];
const uint8_t (*g_board_tiles)[256];

LineState Capture(int y) {
    LineState s;
    s.pixels.assign(WorkFrame + y * 256, WorkFrame + y * 256 + 256);
    for (int k = 0; k < 2; ++k) std::memcpy(s.latch[k], g_latch_bytes[k], 3);
    for (int p = 0; p < 8; ++p) {
        s.bank[p] = PPUBANK[p];
        s.prev[p] = pbyPrevBank[p];
        s.chr[p] = ChrPage[p];
    }
    s.marked = ChrBufUpdate;
    return s;
}

// Where two runs first part, for the failure message.
std::string FirstDifference(const std::vector<LineState> &a, const std::vector<LineState> &b) {
    if (a.size() != b.size()) return "runs of different lengths";
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        const char *what = a[i].pixels != b[i].pixels               ? "pixels"
                           : std::memcmp(a[i].latch, b[i].latch, 6) ? "latches"
                           : std::memcmp(a[i].bank, b[i].bank, 64)  ? "PPUBANK"
                           : std::memcmp(a[i].prev, b[i].prev, 64)  ? "pbyPrevBank"
                           : std::memcmp(a[i].chr, b[i].chr, 64)    ? "ChrPage"
                                                                    : "ChrBufUpdate";
        return "line " + std::to_string(i % 240) + " of frame " + std::to_string(i / 240) + ": " +
               what;
    }
    return "";
}

// ---- Latch-like test boards ---------------------------------------------------------------

// How a test board lays out the 4 KB a report shows: as boards 9 and 10 do, with the pages of
// the $FD bank in reverse (no flat base), or both banks on pattern RAM (decoded into ChrBuf,
// each over the other).
enum class Layout { kBank, kReversed, kPatternRam };
Layout g_layout;
uint8_t g_test_latch[2][3];
uint8_t g_test_latch_start[2][3];  // not in the save state: each run starts from these
std::vector<uint16_t> g_reports;

// Board 9's latch in one of the layouts, recording each report.
void TestLatchPPU(uint16_t a) {
    g_reports.push_back(a);
    const int table = (a & 0x3FF0) == 0x0FD0 || (a & 0x3FF0) == 0x0FE0   ? 0
                      : (a & 0x3FF0) == 0x1FD0 || (a & 0x3FF0) == 0x1FE0 ? 1
                                                                         : -1;
    if (table < 0) return;
    const bool fd = (a & 0xF0) == 0xD0;
    uint8_t *latch = g_test_latch[table];
    latch[2] = fd ? LATCH_FD : LATCH_FE;
    const uint8_t first = latch[fd ? 0 : 1];
    for (int i = 0; i < 4; ++i) {
        uint8_t *page = ChrPage1K(first + i);
        if (fd && g_layout == Layout::kReversed) page = ChrPage1K(first + 3 - i);
        if (g_layout == Layout::kPatternRam) page = PpuRamPage1K(fd ? i : 4 + i);
        PPUBANK[table * 4 + i] = page;
    }
    Ombrix_SetupChr();
}
const WatchedLatch kTestLatch = {{g_test_latch[0], g_test_latch[1]}, 3};

// ---- Screens and what happens between their lines --------------------------------------

// The names of a screen: latch tiles ($FD, $FE) among others.
enum class Names {
    kAlternating,  // $FD $FE $FD ... on every row, as the speed screen has
    kMixed,        // rows of their own, about a third latch tiles
    kRuns,         // a latch tile now and then, in runs of plain tiles
    kSeam,         // like rows of plain tiles but for column 0 of tables 9 and 11, which
                   // hold $FD and $FE by turns
};

// Made before line `line` of the first frame is drawn.
struct Step {
    // A CPU write; a name byte (a: offset from table 8); $2000; the scroll (a, b); marking
    // pattern slots (a) to decode again; a slot (a) moved to pattern ROM page b without the
    // refresh; the pattern ROM decoded again; slot a's decoded page forgotten, as a state load
    // does before its refresh; the board registered anew watching $FD alone; palette entry a
    // given host colour b.
    enum Kind {
        kWrite,
        kName,
        kControl,
        kScroll,
        kMark,
        kSlot,
        kRedecode,
        kForget,
        kRegister,
        kColour
    } kind;
    int line, a, b;
};

struct Scenario {
    const char *name;
    int board;  // 9 or 10; 0: the test board on a board-0 image
    Names names;
    uint8_t r0;  // $2000: bit 4 background table, bit 3 sprite table
    int h, v;    // scroll
    std::vector<Step> steps;
    uint8_t chr8 = 16;  // 0: pattern RAM
};

void Scroll(int h, int v) {
    PPU_Scr_H = PPU_Scr_H_Next = static_cast<uint8_t>(h);
    PPU_Scr_H_Byte = PPU_Scr_H_Byte_Next = static_cast<uint8_t>(h >> 3);
    PPU_Scr_H_Bit = PPU_Scr_H_Bit_Next = static_cast<uint8_t>(h & 7);
    PPU_Scr_V = static_cast<uint8_t>(v);
    PPU_Scr_V_Byte = PPU_Scr_V_Byte_Next = static_cast<uint8_t>(v >> 3);
    PPU_Scr_V_Bit = PPU_Scr_V_Bit_Next = static_cast<uint8_t>(v & 7);
}

void FillNames(Names names, uint32_t seed) {
    std::mt19937 rng(seed);
    for (int t = 8; t < 12; ++t) {
        uint8_t *table = PPUBANK[t];
        for (int i = 0; i < 30 * 32; ++i) {
            const int col = i % 32;
            uint8_t tile = static_cast<uint8_t>(rng() % 16);
            if (names == Names::kAlternating) tile = col & 1 ? LATCH_FE : LATCH_FD;
            if (names == Names::kMixed && rng() % 3 == 0) tile = rng() & 1 ? LATCH_FE : LATCH_FD;
            if (names == Names::kRuns && rng() % 9 == 0) tile = rng() & 1 ? LATCH_FE : LATCH_FD;
            if (names == Names::kSeam) tile = static_cast<uint8_t>(col % 16);
            if (names == Names::kSeam && (t & 1) && col == 0)
                tile = i / 32 & 1 ? LATCH_FE : LATCH_FD;
            table[i] = tile;
        }
        for (int i = 0x3C0; i < 0x400; ++i) table[i] = static_cast<uint8_t>(rng());
    }
}

// A host colour of its own for every palette entry, so that a pixel drawn in the wrong
// palette shows. A state holds console colours, not these: each run sets them again.
void SetPalettes() {
    for (int i = 0; i < 32; ++i) PalTable[i] = static_cast<uint16_t>(0x100 + i * 3);
    for (int i = 0; i < 32; i += 4) PalTable[i] = 0x800F;
}

// Loads the scenario's board with pattern ROM of random bytes (so every bank draws its own
// picture), sets the screen up and returns the state to start each run from.
std::vector<uint8_t> SetUpScreen(const Scenario &s) {
    std::vector<uint8_t> image = MakeBoardImage(s.board, 2, s.chr8);
    std::mt19937 rng(99);
    for (size_t i = 16 + 2 * 0x4000; i < image.size(); ++i) image[i] = static_cast<uint8_t>(rng());
    EXPECT_EQ(LoadImage(image), 0);
    if (s.board == 0) {
        MapperPPU = TestLatchPPU;
        Mapper_WatchFetches(TestLatchPPU, LatchTiles.tiles, &kTestLatch);
        g_test_latch[0][0] = 8, g_test_latch[0][1] = 20, g_test_latch[0][2] = LATCH_FE;
        g_test_latch[1][0] = 28, g_test_latch[1][1] = 44, g_test_latch[1][2] = LATCH_FE;
        std::memcpy(g_test_latch_start, g_test_latch, sizeof g_test_latch);
    }
    SetPalettes();
    Ombrix_Mirroring(4);
    FillNames(s.names, 5);
    for (int i = 0; i < 0x2000; ++i) PPURAM[i] = static_cast<uint8_t>(rng());
    // Sprites of the latch tiles and others, in front and behind, on every few lines: they are
    // drawn from the pages the line left and never report.
    for (int i = 0; i < 64; ++i) {
        SPRRAM[i * 4] = static_cast<uint8_t>(i * 11 % 236);
        SPRRAM[i * 4 + 1] = i % 3 == 0 ? LATCH_FD : i % 3 == 1 ? LATCH_FE : static_cast<uint8_t>(i);
        SPRRAM[i * 4 + 2] = static_cast<uint8_t>(i % 4 | (i & 4 ? 0x20 : 0) | (i & 8 ? 0x40 : 0));
        SPRRAM[i * 4 + 3] = static_cast<uint8_t>(i * 37);
    }
    if (s.board != 0) {
        for (uint16_t a : {0xB000, 0xC000, 0xD000, 0xE000})
            K6502_Write(a, static_cast<uint8_t>(a >> 11));  // banks 22, 24, 26, 28
    }
    PPU_WriteRegister(0x2000, s.r0);
    PPU_R1 = 0x1E;
    Scroll(s.h, s.v);
    std::vector<uint8_t> start;
    EXPECT_TRUE(Snapshot_Save(start));
    return start;
}

// Tile $FD of both tables alone.
struct TileTable {
    uint8_t tiles[2][256];
};
constexpr TileTable kFdOnlyTable = [] {
    TileTable t{};
    t.tiles[0][LATCH_FD] = t.tiles[1][LATCH_FD] = 1;
    return t;
}();
constexpr const uint8_t (*kFdOnly)[256] = kFdOnlyTable.tiles;

void Apply(const Step &step) {
    switch (step.kind) {
        case Step::kWrite:
            K6502_Write(static_cast<uint16_t>(step.a), static_cast<uint8_t>(step.b));
            break;
        case Step::kName:
            PPUBANK[8 + step.a / 0x400][step.a % 0x400] = static_cast<uint8_t>(step.b);
            break;
        case Step::kControl: PPU_WriteRegister(0x2000, static_cast<uint8_t>(step.a)); break;
        case Step::kScroll: Scroll(step.a, step.b); break;
        case Step::kMark: ChrBufUpdate = static_cast<uint8_t>(step.a); break;
        case Step::kSlot: PPUBANK[step.a] = ChrPage1K(static_cast<uint32_t>(step.b)); break;
        case Step::kRedecode: Ombrix_DecodePatternRom(); break;
        case Step::kForget: pbyPrevBank[step.a] = nullptr; break;
        case Step::kRegister: Mapper_WatchFetches(MapperPPU, kFdOnly, MapperPPULatch); break;
        case Step::kColour: PalTable[step.a] = static_cast<uint16_t>(step.b); break;
    }
}

// Lines `from` up to `to` (counted over frames of 240), with the first frame's steps.
std::vector<LineState> DrawLines(const Scenario &s, int from, int to) {
    std::vector<LineState> lines;
    for (int i = from; i < to; ++i) {
        for (const Step &step : s.steps)
            if (step.line == i) Apply(step);
        PPU_Scanline = static_cast<uint16_t>(i % 240);
        Ombrix_DrawLine();
        lines.push_back(Capture(i % 240));
    }
    return lines;
}

// Restarts from `start` with the board's hook registered with `latch` (null: every fetch
// reported) and draws two frames on colour path `path`.
std::vector<LineState> RunFrom(const Scenario &s, const std::vector<uint8_t> &start,
                               const WatchedLatch *latch, ColourPath path) {
    EXPECT_TRUE(Snapshot_Load(start));
    SetPalettes();
    // The decoded pages are no part of the state: every run starts from them made afresh.
    ChrBufUpdate = 0xFF;
    Ombrix_SetupChr();
    std::memcpy(g_test_latch, g_test_latch_start, sizeof g_test_latch);
    Mapper_WatchFetches(MapperPPU, g_board_tiles, latch);
    Ombrix_UseColourPath(path);
    g_reports.clear();
    return DrawLines(s, 0, 480);
}

std::vector<ColourPath> ColourPaths() {
    std::vector<ColourPath> paths;
    for (ColourPath p : {ColourPath::kPortable, ColourPath::kVector, ColourPath::kShuffle})
        if (Ombrix_HasColourPath(p)) paths.push_back(p);
    return paths;
}

class LatchReplay : public ::testing::Test {
protected:
    void SetUp() override { chosen_ = Ombrix_ColourPath(); }
    void TearDown() override {
        Ombrix_UseColourPath(chosen_);
        Mapper_InstallDefaults();
    }
    // The board's own declaration, read once the screen is set up.
    static const WatchedLatch *Declared() {
        const WatchedLatch *latch = MapperPPULatch;
        EXPECT_NE(latch, nullptr);
        if (latch) g_latch_bytes[0] = latch->state[0], g_latch_bytes[1] = latch->state[1];
        g_board_tiles = MapperPPUWatch;
        return latch;
    }

private:
    ColourPath chosen_ = ColourPath::kPortable;
};

const Scenario kScenarios[] = {
    {"speed screen", 9, Names::kAlternating, 0x00, 0, 0, {}},
    {"upper table, fine scroll", 9, Names::kAlternating, 0x10, 77, 3, {}},
    // Like names from another column: the slots' latch tiles come the other way round.
    {"alternating names scrolled by a column",
     9,
     Names::kAlternating,
     0x00,
     0,
     0,
     {{Step::kScroll, 30, 8, 0}, {Step::kScroll, 61, 16, 0}, {Step::kScroll, 90, 19, 0}}},
    // Only the 33rd slot, off the line without fine scroll, flips the latch for the next line.
    {"latch tiles in the 33rd slot alone", 10, Names::kSeam, 0x00, 0, 0, {}},
    {"board 10, mixed rows across the seam", 10, Names::kMixed, 0x00, 8 * 31 + 5, 100, {}},
    {"runs, sprites from the other table", 10, Names::kRuns, 0x08, 3, 236, {}},
    {"writes between lines",
     9,
     Names::kMixed,
     0x00,
     0,
     0,
     {{Step::kWrite, 40, 0xC000, 9},  // the shown $FE bank, or the stored one
      {Step::kWrite, 41, 0xB000, 3},
      {Step::kWrite, 42, 0xB000, 3},  // the same again: nothing to drop
      {Step::kName, 60, 7 * 32 + 4, LATCH_FD},
      {Step::kName, 61, 0x400 + 7 * 32 + 4, 1},
      {Step::kControl, 100, 0x10, 0},  // the other table's latch
      {Step::kWrite, 120, 0xE000, 30},
      {Step::kControl, 150, 0x00, 0},
      {Step::kMark, 170, 0x0F, 0},  // pages to decode again before the next report
      {Step::kScroll, 200, 13, 40},
      {Step::kWrite, 230, 0xD000, 1}}},
    {"test board, banks as boards 9 and 10", 0, Names::kMixed, 0x00, 5, 9, {}},
    {"test board, $FD bank without a flat base", 0, Names::kMixed, 0x10, 0, 0, {}},
    {"test board, banks on pattern RAM", 0, Names::kMixed, 0x00, 0, 17, {}},
    // Memory a line can start from that a refresh would change: a slot not yet refreshed, the
    // pattern ROM decoded again (the pages move to ChrBuf copies).
    {"a slot waiting for its refresh",
     9,
     Names::kAlternating,
     0x00,
     0,
     0,
     {{Step::kSlot, 50, 6, 77}, {Step::kSlot, 120, 1, 90}}},
    {"pattern ROM decoded again", 10, Names::kSeam, 0x00, 0, 0, {{Step::kRedecode, 50, 0, 0}}},
    {"a decoded page forgotten",
     9,
     Names::kAlternating,
     0x00,
     0,
     0,
     {{Step::kForget, 50, 6, 0}, {Step::kForget, 90, 2, 0}}},
    {"registered anew", 9, Names::kAlternating, 0x00, 0, 0, {{Step::kRegister, 70, 0, 0}}},
    {"pattern RAM: nothing to switch", 9, Names::kAlternating, 0x00, 0, 0, {}, 0},
    // Between the two frames: what a line replayed in the first was drawn from changes under
    // it (the window runs on into table 9), and a latch tile comes onto a row that had none.
    {"the second table's name and attributes changed between frames",
     9,
     Names::kAlternating,
     0x00,
     99,
     0,
     {{Step::kName, 240 + 40, 0x400 + 5 * 32 + 3, 5},
      {Step::kName, 240 + 41, 0x400 + 0x3C0 + 1 * 8, 0x1B},
      {Step::kName, 240 + 90, 0x400 + 0x3C0 + 2 * 8, 0xE4},
      {Step::kName, 240 + 130, 0x3C0 + 4 * 8 + 4, 0x4E},
      {Step::kColour, 240 + 180, 2, 0x0123}}},
    {"a latch tile onto a plain row between frames",
     9,
     Names::kSeam,
     0x01,
     4 * 8 + 4,
     0,
     {{Step::kName, 240 + 30, 5 * 32 + 2, LATCH_FD},
      {Step::kName, 240 + 30, 5 * 32 + 3, LATCH_FE}}},
};

const Scenario &Named(const std::string &name) {
    for (const Scenario &s : kScenarios)
        if (s.name == name) return s;
    throw std::invalid_argument(name);
}

Layout LayoutOf(const Scenario &s) {
    const std::string name = s.name;
    if (name.find("without a flat base") != std::string::npos) return Layout::kReversed;
    if (name.find("on pattern RAM") != std::string::npos) return Layout::kPatternRam;
    return Layout::kBank;
}

}  // namespace

// Every scenario on every colour path: the memo's run is line for line the run in which the
// board hears every fetch, pixels, latches and pattern pages alike.
TEST_F(LatchReplay, LinesAndBoardStateMatchEveryFetchReported) {
    for (const Scenario &s : kScenarios) {
        SCOPED_TRACE(s.name);
        g_layout = LayoutOf(s);
        const std::vector<uint8_t> start = SetUpScreen(s);
        const WatchedLatch *declared = Declared();
        const std::vector<LineState> reference = RunFrom(s, start, nullptr, ColourPath::kPortable);
        const std::vector<uint16_t> every_report = g_reports;
        for (ColourPath path : ColourPaths()) {
            SCOPED_TRACE(testing::Message() << "colour path " << static_cast<int>(path));
            const std::vector<LineState> replayed = RunFrom(s, start, declared, path);
            EXPECT_EQ(FirstDifference(replayed, reference), "");
            if (s.board != 0) continue;
            // The reports the test board heard are some of the full run's, in its order.
            size_t at = 0;
            for (uint16_t a : g_reports) {
                while (at < every_report.size() && every_report[at] != a) ++at;
                ASSERT_LT(at, every_report.size()) << "a report out of order";
                ++at;
            }
        }
    }
}

// A screen of alternating latch tiles, sprites of them included, tells the board of each
// tile once while its banks stay, and of each once more after its banks change.
TEST_F(LatchReplay, EachTileIsReportedOnceWhileTheBanksStay) {
    const Scenario s = {"speed screen on the test board", 0, Names::kAlternating, 0x00, 0, 0, {}};
    g_layout = Layout::kBank;
    const std::vector<uint8_t> start = SetUpScreen(s);
    const WatchedLatch *declared = Declared();
    RunFrom(s, start, nullptr, ColourPath::kPortable);
    EXPECT_EQ(g_reports.size(), 2u * 240 * 33) << "the full run hears every slot";
    RunFrom(s, start, declared, ColourPath::kPortable);
    EXPECT_EQ(g_reports, (std::vector<uint16_t>{0x0FD0, 0x0FE0}));

    RunFrom(s, start, declared, ColourPath::kPortable);
    g_reports.clear();
    g_test_latch[0][1] = 36;  // a new $FE bank, as a CPU write between lines would store it
    DrawLines(s, 100, 240);
    EXPECT_EQ(g_reports, (std::vector<uint16_t>{0x0FD0 + 2 * 4, 0x0FE0 + 2 * 4}));
}

// A state saved after a line drawn from the memo resumes exactly: the lines after it are those
// of the run that went on, which are those of the run hearing every fetch.
TEST_F(LatchReplay, StateSavedMidFrameResumesIdentically) {
    for (const Scenario &s : {Named("speed screen"), Named("writes between lines")}) {
        SCOPED_TRACE(s.name);
        g_layout = Layout::kBank;
        const std::vector<uint8_t> start = SetUpScreen(s);
        const WatchedLatch *declared = Declared();
        const std::vector<LineState> reference = RunFrom(s, start, nullptr, ColourPath::kPortable);
        for (int saved_at : {1, 45, 130, 300}) {
            SCOPED_TRACE(saved_at);
            EXPECT_TRUE(Snapshot_Load(start));
            SetPalettes();
            Mapper_WatchFetches(MapperPPU, g_board_tiles, declared);
            DrawLines(s, 0, saved_at);
            std::vector<uint8_t> mid;
            ASSERT_TRUE(Snapshot_Save(mid));
            const std::vector<LineState> went_on = DrawLines(s, saved_at, 480);
            ASSERT_TRUE(Snapshot_Load(mid));
            SetPalettes();
            const std::vector<LineState> resumed = DrawLines(s, saved_at, 480);
            EXPECT_EQ(FirstDifference(resumed, went_on), "");
            EXPECT_EQ(FirstDifference(resumed, std::vector<LineState>(reference.begin() + saved_at,
                                                                      reference.end())),
                      "");
        }
    }
}
