// Save states: exact resumption of real software in a fresh process, refused files, the reset
// button, and a list that holds every global of the console.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/savestate.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "cpu/k6502.h"
#include "cpu/bus.h"
#include "headless/host.h"
#include "mapper/1.h"
#include "mapper/board.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/output.h"
#include "sound/apu.h"
#include "tests/support/files.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

int RunTool(const std::string &args, std::string *errors = nullptr) {
    std::string err = TempPath("tool-errors.txt");
    std::string command = BuildPath("ombrix-headless") + " " + args + " >/dev/null 2>" + err;
    int status = std::system(command.c_str());
    if (errors) {
        std::vector<uint8_t> bytes = ReadFileBytes(err);
        errors->assign(bytes.begin(), bytes.end());
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A controller script with every frame number moved back by shift (lines before it dropped).
std::string ShiftedScript(const std::vector<std::pair<int, std::string>> &steps, int shift) {
    std::ostringstream text;
    std::string held;
    for (const auto &[frame, buttons] : steps) {
        if (frame < shift) {
            held = buttons;
            continue;
        }
        text << frame - shift << " " << buttons << "\n";
    }
    return "0 " + held + "\n" + text.str();
}

std::string ScriptFile(const std::string &name, const std::string &text) {
    std::string path = TempPath(name);
    WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
    return path;
}

// The samples of a WAV file written by the headless host (a 44-byte header, then bytes).
std::vector<uint8_t> Samples(const std::string &path) {
    std::vector<uint8_t> wav = ReadFileBytes(path);
    return wav.size() > 44 ? std::vector<uint8_t>(wav.begin() + 44, wav.end()) : wav;
}

// The fields of one of the core's structs in which two copies of its block differ.
std::string DifferingFields(const std::string &block, size_t size, const uint8_t *a,
                            const uint8_t *b) {
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i) {
        const StateStruct &s = Snapshot_CoreStruct(i);
        if (block != s.name || size != s.size) continue;
        std::string names;
        for (uint32_t k = 0; k < s.count; ++k) {
            const StateField &f = s.fields[k];
            if (!std::equal(a + f.offset, a + f.offset + f.size, b + f.offset))
                names += std::string(names.empty() ? "" : ",") + f.name;
        }
        return "(" + names + ")";
    }
    return "";
}

// The names of the blocks in which two states of the same image differ (for a struct of the
// core, with the fields that differ).
std::string DifferingBlocks(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() < 32 || a.size() != b.size()) return "the states differ in size";
    std::string names;
    for (size_t at = 32; at + 6 <= a.size();) {
        size_t length = a[at];
        size_t data = at + 6 + length;
        size_t size = a[at + 2 + length] | (a[at + 3 + length] << 8) | (a[at + 4 + length] << 16) |
                      (size_t{a[at + 5 + length]} << 24);
        if (data + size > a.size()) return names + " (unreadable after)";
        if (!std::equal(a.begin() + at, a.begin() + data + size, b.begin() + at)) {
            std::string name(a.begin() + at + 1, a.begin() + at + 1 + length);
            names += " " + name + DifferingFields(name, size, a.data() + data, b.data() + data);
        }
        at = data + size;
    }
    return names;
}

struct ResumeCase {
    const char *image;  // under the test images, "demo" for our own, or a fixture's file name
    int n, m;           // frames before the save, frames after the load
    std::vector<std::pair<int, std::string>> input;
};

// A case's image: a path names a test image, a bare file name one of our fixtures.
std::string CaseImage(const std::string &image) {
    if (image == "demo") return BuildPath("demo.nes");
    return image.find('/') == std::string::npos ? FixturePath(image) : RomPath(image);
}

// Running N + M frames straight and running N, saving, loading in a new process and running M
// must agree on work RAM, cartridge RAM, the picture, the sound and the whole state after.
// Each case saves while something is under way: scanline interrupts, bank switches from the
// game's menus, notes held across the save, a test program part-way through its tests.
void ExpectResumesExactly(const std::vector<ResumeCase> &cases) {
    for (const ResumeCase &c : cases) {
        std::string image = CaseImage(c.image);
        SCOPED_TRACE(c.image);
        std::string whole = ScriptFile("whole.txt", ShiftedScript(c.input, 0));
        std::string rest = ScriptFile("rest.txt", ShiftedScript(c.input, c.n));
        std::string a = TempPath("a"), b = TempPath("b"), state = TempPath("mid.ss1");
        auto outputs = [](const std::string &p) {
            return " --dump " + p + ".dump --screenshot " + p + ".png --audio " + p + ".wav" +
                   " --save-state " + p + ".end";
        };
        ASSERT_EQ(RunTool(image + " --frames " + std::to_string(c.n + c.m) + " --input " + whole +
                          outputs(a)),
                  0);
        ASSERT_EQ(RunTool(image + " --frames " + std::to_string(c.n) + " --input " + whole +
                          " --save-state " + state),
                  0);
        ASSERT_EQ(RunTool(image + " --frames " + std::to_string(c.m) + " --input " + rest +
                          " --load-state " + state + outputs(b)),
                  0);

        EXPECT_TRUE(ReadFileBytes(a + ".dump") == ReadFileBytes(b + ".dump"))
            << "work and cartridge RAM";
        EXPECT_TRUE(ReadFileBytes(a + ".png") == ReadFileBytes(b + ".png")) << "picture";
        // The output filter's state is in the state: the resumed sound is the straight run's
        // byte for byte from the first sample after the load.
        std::vector<uint8_t> straight = Samples(a + ".wav"), resumed = Samples(b + ".wav");
        ASSERT_EQ(resumed.size(), size_t(c.m) * 735);
        EXPECT_TRUE(std::equal(resumed.begin(), resumed.end(), straight.end() - resumed.size()))
            << "sound of the last " << c.m << " frames";
        EXPECT_EQ(DifferingBlocks(ReadFileBytes(a + ".end"), ReadFileBytes(b + ".end")), "")
            << "the whole state after";
    }
}

}  // namespace

// The project's own images: the demo and the fixtures of the counting boards, which need no
// collection of others' images.
TEST(SaveState, ResumesExactlyInAFreshProcess) {
    ExpectResumesExactly({
        {"demo", 100, 90, {{20, "Right"}, {70, "Down"}, {120, "Left Up"}, {160, ""}}},
        // Our fixtures of the counting boards. A state is taken as vertical blank starts;
        // these arm their counter once and keep it going from the interrupt handler, with
        // periods that do not divide the frame, so each save falls part-way through a count,
        // a few frames after a pattern bank moved (every 16th frame; the next move comes after
        // the run, so the moved bank must come from the state) and during a held note.
        {"resume_44.nes", 37, 10, {}},            // MMC3-like: underflow
        {"resume_47.nes", 53, 10, {}},            // zero
        {"resume_4.nes", 37, 10, {}},             // board 4's request counter
        {"resume_74.nes", 38, 10, {}},            // request, as board 4's
        {"resume_182.nes", 21, 10, {}},           // one-shot, re-armed
        {"resume_187.nes", 37, 10, {}},           // pending flag
        {"resume_245.nes", 39, 12, {}},           // line 0 counts twice
        {"resume_21.nes", 37, 10, {}},            // VRC: up-counter
        {"resume_24.nes", 54, 10, {}},            // VRC free-running
        {"resume_73.nes", 37, 10, {}},            // VRC cycle counter, re-armed
        {"resume_85.nes", 69, 10, {}},            // VRC down-counter, board memory
        {"resume_16.nes", 37, 10, {}},            // cycle timer, re-armed
        {"resume_19.nes", 39, 10, {}},            // readable counter, board memory
        {"resume_67.nes", 37, 10, {}},            // counter of drawn lines
        {"resume_117.nes", 22, 9, {}},            // line compare
        {"resume_252.nes", 37, 10, {}},           // every-line counter
        {"mmc3like_chrwrite74.nes", 23, 19, {}},  // 74: pattern ROM written by the game
        {"resume_5.nes", 37, 10, {}},             // 5: compare, board memories, set flipped by it
        {"latch_tiles.nes", 25, 21, {}},          // 9: pattern latches set by the drawing
        {"multicart_latch.nes", 21, 19, {}},      // 225: banks from the address of a store
        {"storm4.nes", 23, 11, {}},               // 4: pattern page switched by every store
        {"latch9_flip.nes", 17, 9, {}},           // 9: the latch flipped by every tile
    });
}

// The same on others' programs: menus, demos, a test program part-way through its tests.
TEST(SaveState, ResumesTestImagesExactly) {
    OMBRIX_NEED_ROMS("cpu/instr_test_v5_official_only.nes", "mappers/mapper1_a12.nes",
                     "ppu/scrolltest_mapper1.nes", "mappers/mapper4_high_hopes.nes",
                     "demos/mapper4_blade_buster.nes", "mappers/mapper2_240pee.nes",
                     "mappers/mapper3_cmc80s.nes", "mappers/mapper7_oam3.nes",
                     "mappers/mapper11_demo.nes", "mappers/mapper22_chr_banking.nes",
                     "mappers/mapper34_240pee_bnrom.nes", "demos/mapper0_snow.nes",
                     "sound/apu_mixer_square.nes");
    ExpectResumesExactly({
        {"cpu/instr_test_v5_official_only.nes", 300, 200, {}},
        {"mappers/mapper1_a12.nes", 90, 90, {}},
        {"ppu/scrolltest_mapper1.nes", 120, 100, {{30, "Right"}, {200, ""}}},
        {"mappers/mapper4_high_hopes.nes", 333, 200, {}},
        {"demos/mapper4_blade_buster.nes", 180, 150, {{60, "Start"}, {64, ""}, {150, "Right A"}}},
        {"mappers/mapper2_240pee.nes",
         100,
         100,
         {{30, "Start"}, {34, ""}, {98, "Down"}, {110, ""}}},
        {"mappers/mapper3_cmc80s.nes", 150, 120, {}},
        {"mappers/mapper7_oam3.nes", 90, 90, {}},
        {"mappers/mapper11_demo.nes", 90, 60, {}},
        {"mappers/mapper22_chr_banking.nes", 90, 60, {{40, "Right"}, {120, ""}}},
        {"mappers/mapper34_240pee_bnrom.nes", 100, 80, {{30, "Start"}, {34, ""}}},
        {"demos/mapper0_snow.nes", 131, 97, {}},
        {"sound/apu_mixer_square.nes", 77, 120, {}},
    });
}

// States written by the release before format 2 (tests/states/README.md says how) load and
// resume exactly: a version-1 state at frame F, run on for N frames in this build, ends with
// the work RAM, picture, sound and whole state of a straight run from power-on to F + N.
TEST(SaveState, LoadsVersionOneStates) {
    const struct {
        const char *image, *state;
        int saved_at, after;
        std::vector<std::pair<int, std::string>> input;
    } cases[] = {
        {"demo.nes", "demo_v1.ss", 100, 90, {{20, "Right"}, {70, "Down"}}},
        {"resume_4.nes", "resume_4_v1.ss", 37, 40, {}},
        {"resume_5.nes", "resume_5_v1.ss", 37, 40, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        std::string folder = std::string(OMBRIX_SOURCE_DIR) + "/tests/states/";
        std::string image = folder + c.image, state = folder + c.state;
        std::string whole = ScriptFile("whole.txt", ShiftedScript(c.input, 0));
        std::string rest = ScriptFile("rest.txt", ShiftedScript(c.input, c.saved_at));
        std::string a = TempPath("v1a"), b = TempPath("v1b");
        auto outputs = [](const std::string &p) {
            return " --dump " + p + ".dump --screenshot " + p + ".png --audio " + p + ".wav" +
                   " --save-state " + p + ".end";
        };
        ASSERT_EQ(RunTool(image + " --frames " + std::to_string(c.saved_at + c.after) +
                          " --input " + whole + outputs(a)),
                  0);
        std::string errors;
        ASSERT_EQ(RunTool(image + " --frames " + std::to_string(c.after) + " --input " + rest +
                              " --load-state " + state + outputs(b),
                          &errors),
                  0)
            << errors;
        EXPECT_TRUE(ReadFileBytes(a + ".dump") == ReadFileBytes(b + ".dump"))
            << "work and cartridge RAM";
        EXPECT_TRUE(ReadFileBytes(a + ".png") == ReadFileBytes(b + ".png")) << "picture";
        std::vector<uint8_t> straight = Samples(a + ".wav"), resumed = Samples(b + ".wav");
        ASSERT_EQ(resumed.size(), size_t(c.after) * 735);
        // Format 1 holds no output filter: the resumed stream starts afresh (at rest) and
        // settles to the straight run's.
        EXPECT_EQ(resumed.front(), OUTPUT_MIDPOINT);
        constexpr size_t kSettled = 4096;
        EXPECT_TRUE(std::equal(resumed.begin() + kSettled, resumed.end(),
                               straight.end() - resumed.size() + kSettled))
            << "sound";
        std::vector<uint8_t> end = ReadFileBytes(b + ".end");
        ASSERT_GE(end.size(), 12u);
        EXPECT_EQ(end[8], SAVESTATE_VERSION) << "saved again in the current format";
        EXPECT_EQ(DifferingBlocks(ReadFileBytes(a + ".end"), end), "") << "the whole state after";
    }
}

namespace {

// Runs more frames of the loaded image, keeping it loaded (Ombrix_Main would release it).
void PlayOn(uint32_t frames) {
    Headless.frames_run = 0;
    Headless.frames_wanted = frames;
    Headless.stop = false;
    while (Ombrix_Menu() != -1) Ombrix_Cycle();
}

// Loads an image and runs it for some frames, as Ombrix_Main would but for the release.
bool Play(const std::string &path, uint32_t frames) {
    Headless_Reset();
    Headless_InitPalette();
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Init();
    PlayOn(frames);
    return true;
}

// The current state as bytes, to see that a refused load changed nothing.
std::vector<uint8_t> StateNow() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Snapshot_Save(bytes)) << Ombrix_StateMessage();
    return bytes;
}

// Re-signs a damaged payload, so the checks behind the checksum are reached.
void Resign(std::vector<uint8_t> &state) {
    uint32_t crc = ~0u;
    for (size_t i = 32; i < state.size(); ++i) {
        crc ^= state[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    for (int i = 0; i < 4; ++i) state[28 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// Offset of the data of the named block in a state.
size_t BlockData(const std::vector<uint8_t> &state, const std::string &name) {
    size_t at = 32;
    while (at < state.size()) {
        size_t length = state[at];
        std::string n(state.begin() + at + 1, state.begin() + at + 1 + length);
        size_t size = state[at + 2 + length] | (state[at + 3 + length] << 8) |
                      (state[at + 4 + length] << 16) | (size_t{state[at + 5 + length]} << 24);
        size_t data = at + 6 + length;
        if (n == name) return data;
        at = data + size;
    }
    return 0;
}

// Offset of the saved bytes of a field of one of the core's structs in a state (a pointer's:
// its region, then its offset).
size_t FieldData(const std::vector<uint8_t> &state, const std::string &name) {
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i) {
        const StateStruct &s = Snapshot_CoreStruct(i);
        for (uint32_t k = 0; k < s.count; ++k)
            if (name == s.fields[k].name) return BlockData(state, s.name) + s.fields[k].offset;
    }
    ADD_FAILURE() << name << " is no field of the core";
    return 0;
}

}  // namespace

TEST(SaveState, RefusesWhatDoesNotFitAndLeavesTheGameAlone) {
    OMBRIX_NEED_ROMS("demos/mapper0_snow.nes", "mappers/mapper1_a12.nes");
    // A state of another image with the same board, and one of another board.
    ASSERT_TRUE(Play(RomPath("demos/mapper0_snow.nes"), 20));
    std::vector<uint8_t> other_image = StateNow();
    ASSERT_TRUE(Play(RomPath("mappers/mapper1_a12.nes"), 20));
    std::vector<uint8_t> other_board = StateNow();

    ASSERT_TRUE(Play(BuildPath("demo.nes"), 40));
    std::vector<uint8_t> good = StateNow();
    std::vector<uint8_t> before = good;

    std::vector<uint8_t> newer = good;
    newer[8] = SAVESTATE_VERSION + 1;
    std::vector<uint8_t> flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    std::mt19937 random(14);
    std::vector<uint8_t> noise(good.size());
    for (uint8_t &byte : noise) byte = static_cast<uint8_t>(random());
    std::vector<uint8_t> noise_with_magic = noise;
    std::copy(good.begin(), good.begin() + 32, noise_with_magic.begin());
    // Signed anew, but a pointer past its region and a line number past the frame.
    std::vector<uint8_t> far_pointer = good;
    far_pointer[FieldData(good, "ROMBANK3") + 4] = 0xF0;
    Resign(far_pointer);
    std::vector<uint8_t> far_line = good;
    far_line[FieldData(good, "PPU_Scanline") + 1] = 0x40;
    Resign(far_line);

    struct Bad {
        const char *what;
        std::vector<uint8_t> bytes;
        const char *message;
    } bad[] = {
        {"another image", other_image, "another image"},
        {"another board", other_board, "another image"},
        {"a newer format", newer, "another version"},
        {"empty", {}, "not an Ombrix save state"},
        {"truncated header", {good.begin(), good.begin() + 20}, "not an Ombrix save state"},
        {"truncated", {good.begin(), good.end() - 100}, "damaged"},
        {"one byte short", {good.begin(), good.end() - 1}, "damaged"},
        {"a flipped bit", flipped, "damaged"},
        {"random bytes", noise, "not an Ombrix save state"},
        {"random after the header", noise_with_magic, "damaged"},
        {"a pointer past its memory", far_pointer, "damaged"},
        {"a line past the frame", far_line, "damaged"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_FALSE(Snapshot_Load(b.bytes));
        EXPECT_NE(std::string(Ombrix_StateMessage()).find(b.message), std::string::npos)
            << Ombrix_StateMessage();
        EXPECT_EQ(DifferingBlocks(StateNow(), before), "") << "the running game changed";
    }

    std::string path = TempPath("missing.ss1");
    EXPECT_EQ(Ombrix_LoadState(path.c_str()), -1);
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("Can't read"), std::string::npos);
    EXPECT_EQ(DifferingBlocks(StateNow(), before), "");

    // Damage behind a valid checksum, as a crafted file would carry: refused or loaded, the
    // console then runs on without reading outside its memories.
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> mutated = good;
        for (int k = 0; k < 4; ++k)
            mutated[32 + random() % (mutated.size() - 32)] = static_cast<uint8_t>(random());
        Resign(mutated);
        if (Snapshot_Load(mutated)) PlayOn(2);
    }
    PlayOn(1);

    // The good state still loads after all that, and loading it is exact.
    Ombrix_SoftReset();
    EXPECT_TRUE(Snapshot_Load(good)) << Ombrix_StateMessage();
    EXPECT_EQ(DifferingBlocks(StateNow(), good), "");
    EXPECT_TRUE(StateNow() == good);
}

// A state saved by one host shows the same console colours in another, whose pixel values
// differ: the palette is kept as colour numbers.
TEST(SaveState, ColoursFollowTheHostThatLoads) {
    ASSERT_TRUE(Play(BuildPath("demo.nes"), 30));
    std::vector<uint8_t> state = StateNow();
    uint16_t saved[32];
    std::memcpy(saved, PalTable, sizeof saved);
    for (int c = 0; c < 64; ++c) NesPalette[c] = static_cast<uint16_t>(100 + 2 * c);
    EXPECT_TRUE(Snapshot_Load(state)) << Ombrix_StateMessage();
    int colours = 0;
    for (int i = 0; i < 32; ++i) {
        // The headless host's pixel value is the colour number.
        uint16_t want = static_cast<uint16_t>((saved[i] & 0x8000) | (100 + 2 * (saved[i] & 0x3F)));
        EXPECT_EQ(PalTable[i], want) << "palette entry " << i;
        colours += (saved[i] & 0x3F) != 0;
    }
    EXPECT_GT(colours, 4) << "the demo has set its palette";
    Headless_InitPalette();
}

// A board's own memory (pattern RAM on the cartridge, say) and pointers into it come back as
// they were, the pointers at the same place in the memory.
struct Planted_State {
    uint8_t Ram[0x2000];  // a memory banks may point into
    uint8_t *Window;      // a pointer of the board's own, into it
};
Planted_State g_planted;
uint8_t (&g_board_ram)[0x2000] = g_planted.Ram;
uint8_t *&g_board_window = g_planted.Window;
constexpr StateField kPlantedFields[] = {
    STATE_MEMORY(Planted_State, Ram, "g_board_ram"),
    STATE_POINTER(Planted_State, Window, "g_board_window", 0),
};

TEST(SaveState, BoardMemoriesAndPointersIntoThem) {
    ASSERT_EQ(LoadImage(MakeBoardImage(0, 2, 1)), 0);
    BOARD_STRUCT(g_planted, kPlantedFields);
    for (size_t i = 0; i < sizeof g_board_ram; ++i) g_board_ram[i] = static_cast<uint8_t>(i * 7);
    g_board_window = g_board_ram + 0x1C00;
    PPUBANK[3] = g_board_ram + 0x400;
    ROMBANK1 = SRAM;
    std::vector<uint8_t> state = StateNow();

    std::memset(g_board_ram, 0, sizeof g_board_ram);
    g_board_window = nullptr;
    PPUBANK[3] = PPURAM;
    ROMBANK1 = ROM;
    ASSERT_TRUE(Snapshot_Load(state)) << Ombrix_StateMessage();
    EXPECT_EQ(g_board_window, g_board_ram + 0x1C00);
    EXPECT_EQ(PPUBANK[3], g_board_ram + 0x400);
    EXPECT_EQ(ROMBANK1, SRAM);
    EXPECT_EQ(g_board_ram[0x123], static_cast<uint8_t>(0x123 * 7));
    // The decoded cache follows the restored page: row 1 of tile 0 of slot 3.
    uint8_t lo = g_board_ram[0x400 + 1], hi = g_board_ram[0x400 + 9];
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(ChrBuf[3 * 4096 + 8 + c], ((lo >> (7 - c)) & 1) | (((hi >> (7 - c)) & 1) << 1))
            << "column " << c;

    // A pointer the list cannot place makes the save fail rather than write a state that
    // would point anywhere on load.
    static uint8_t stray[16];
    g_board_window = stray;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(Snapshot_Save(bytes));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("g_board_window"), std::string::npos);
    // Nor one whose 8 KB window would run past the end of its memory, which a load refuses.
    g_board_window = g_board_ram;
    SRAMBANK = g_board_ram + 0x1800;
    EXPECT_FALSE(Snapshot_Save(bytes));
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("SRAMBANK runs past the end of g_board_ram"),
              std::string::npos)
        << Ombrix_StateMessage();
    SRAMBANK = g_board_ram;
    EXPECT_TRUE(Snapshot_Save(bytes)) << Ombrix_StateMessage();
    Snapshot_ClearBoard();
}

// Every board that owns memories saves and restores all of them, and the console's pointers
// into them come back to the same place in the same memory.
TEST(SaveState, BoardsWithMemoriesRestoreThem) {
    const struct {
        int board;
        uint8_t chr8;
    } boards[] = {{5, 2}, {6, 0}, {19, 2}, {85, 2}, {96, 0}, {185, 2}, {188, 0}, {235, 0}};
    for (const auto &b : boards) {
        SCOPED_TRACE("board " + std::to_string(b.board));
        ASSERT_EQ(LoadImage(MakeBoardImage(b.board, 16, b.chr8)), 0);
        std::vector<SnapshotEntry> memories;
        for (int i = 0; i < Snapshot_BoardCount(); ++i)
            if (Snapshot_BoardEntry(i).kind == SnapshotKind::Memory)
                memories.push_back(Snapshot_BoardEntry(i));
        ASSERT_FALSE(memories.empty());
        auto fill = [&](int seed) {
            for (size_t m = 0; m < memories.size(); ++m) {
                uint8_t *data = static_cast<uint8_t *>(memories[m].data);
                for (uint32_t i = 0; i < memories[m].size; ++i)
                    data[i] = static_cast<uint8_t>(i * 13 + m * 29 + seed);
            }
        };
        fill(1);
        // A pattern page into the last memory, off its start, and the cartridge-RAM window
        // into the last one that holds 8 KB.
        uint8_t *last = static_cast<uint8_t *>(memories.back().data);
        uint32_t at = memories.back().size / 2 & ~0x3FFu;
        uint8_t *window = SRAM;
        for (const SnapshotEntry &m : memories)
            if (m.size >= 0x2000) window = static_cast<uint8_t *>(m.data) + m.size - 0x2000;
        PPUBANK[2] = last + at;
        SRAMBANK = window;
        std::vector<uint8_t> state = StateNow();

        fill(2);
        PPUBANK[2] = PPURAM;
        SRAMBANK = SRAM + 0x100;
        ASSERT_TRUE(Snapshot_Load(state)) << Ombrix_StateMessage();
        EXPECT_EQ(PPUBANK[2], last + at);
        EXPECT_EQ(SRAMBANK, window);
        for (size_t m = 0; m < memories.size(); ++m) {
            const uint8_t *data = static_cast<const uint8_t *>(memories[m].data);
            uint32_t wrong = 0;
            for (uint32_t i = 0; i < memories[m].size; ++i)
                wrong += data[i] != static_cast<uint8_t>(i * 13 + m * 29 + 1);
            EXPECT_EQ(wrong, 0u) << memories[m].name;
        }
        EXPECT_TRUE(StateNow() == state);
    }
}

// Every board of the table, driven by register writes between frames (bank switches, counters
// armed and counting, board RAM written): a state loaded after the image was loaded afresh,
// then the same writes, ends where the straight run ends. This catches what the board's init
// leaves behind after a load (hooks, derived banks, values it sets that the list then misses).
TEST(SaveState, EveryBoardResumesFromRegisterWrites) {
    // Few writes after the save, so that most registers written before it still matter.
    constexpr int kBefore = 12, kAfter = 8, kWritesBefore = 24, kWritesAfter = 1;
    for (const MapperTable_tag *board = MapperTable; board->nMapperNo != -1; ++board) {
        SCOPED_TRACE("board " + std::to_string(board->nMapperNo));
        std::string path = TempPath("sweep.nes");
        WriteFile(path, MakeBoardImage(board->nMapperNo, 8, 4));
        // The writes of each frame, the same in both runs: mostly the board's registers (the
        // low address lines of each 4 KB), some expansion and cartridge-RAM addresses.
        std::mt19937 random(static_cast<uint32_t>(board->nMapperNo));
        auto next_write = [&random]() {
            uint32_t r = random(), kind = r % 8;
            uint32_t addr = kind < 6   ? 0x8000 | (r & 0x7000) | ((r >> 16) & 0x0F)
                            : kind < 7 ? 0x4020 + (r >> 8) % 0x1FE0
                                       : 0x6000 | ((r >> 8) & 0x1FFF);
            return std::pair<uint16_t, uint8_t>(static_cast<uint16_t>(addr),
                                                static_cast<uint8_t>(random()));
        };
        std::vector<std::vector<std::pair<uint16_t, uint8_t>>> writes(kBefore + kAfter);
        for (int f = 0; f < kBefore + kAfter; ++f)
            for (int k = 0; k < (f < kBefore ? kWritesBefore : kWritesAfter); ++k)
                writes[f].push_back(next_write());
        auto frames = [&](int from, int to) {
            for (int f = from; f < to; ++f) {
                for (const auto &[addr, value] : writes[f]) K6502_Write(addr, value);
                PlayOn(1);
            }
        };
        ASSERT_TRUE(Play(path, 2));
        frames(0, kBefore);
        std::vector<uint8_t> middle;
        ASSERT_TRUE(Snapshot_Save(middle)) << Ombrix_StateMessage();
        frames(kBefore, kBefore + kAfter);
        std::vector<uint8_t> straight = StateNow();

        ASSERT_TRUE(Play(path, 1));
        ASSERT_TRUE(Snapshot_Load(middle)) << Ombrix_StateMessage();
        frames(kBefore, kBefore + kAfter);
        EXPECT_EQ(DifferingBlocks(StateNow(), straight), "");
    }
}

// The board number is checked on its own: a state of one board is refused by an image of
// another board with the very same program and pattern bytes, and the game is left alone.
TEST(SaveState, RefusesAStateOfAnotherBoardWithTheSameBytes) {
    const std::pair<int, int> pairs[] = {{4, 74}, {21, 23}, {1, 105}, {0, 3}};
    for (const auto &[from, to] : pairs) {
        SCOPED_TRACE(std::to_string(from) + " on " + std::to_string(to));
        auto image = [](int board) {
            std::string path = TempPath("board" + std::to_string(board) + ".nes");
            WriteFile(path, MakeBoardImage(board, 8, 2));
            return path;
        };
        ASSERT_TRUE(Play(image(from), 3));
        std::vector<uint8_t> state = StateNow();
        ASSERT_TRUE(Play(image(to), 3));
        std::vector<uint8_t> before = StateNow();
        ASSERT_EQ(std::vector<uint8_t>(state.begin() + 16, state.begin() + 20),
                  std::vector<uint8_t>(before.begin() + 16, before.begin() + 20))
            << "the same bytes give the same checksum";
        EXPECT_FALSE(Snapshot_Load(state));
        EXPECT_NE(std::string(Ombrix_StateMessage()).find("another image"), std::string::npos)
            << Ombrix_StateMessage();
        EXPECT_TRUE(StateNow() == before) << "the running game changed";
    }
}

TEST(SaveState, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(Play(BuildPath("demo.nes"), 30));
    std::string path = TempPath("keep.ss1");
    ASSERT_EQ(Ombrix_SaveState(path.c_str()), 0);
    std::vector<uint8_t> old = ReadFileBytes(path);
    ASSERT_FALSE(old.empty());

    ASSERT_TRUE(Play(BuildPath("demo.nes"), 60));
    // No room for a byte, as on a full disk (which refuses the superuser too).
    int result = 0;
    {
        NoFileSpace full;
        result = Ombrix_SaveState(path.c_str());
    }
    EXPECT_EQ(result, -1);
    EXPECT_NE(std::string(Ombrix_StateMessage()).find("Can't write"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), old);
    for (const std::string &name : FilesIn(path.substr(0, path.rfind('/'))))
        EXPECT_EQ(name.find("keep.ss1.tmp"), std::string::npos) << name << " left behind";

    std::string folder = TempPath("no-such-folder") + "/game.ss1";
    EXPECT_EQ(Ombrix_SaveState(folder.c_str()), -1);
}

TEST(SaveState, HeadlessRefusesAStateOfAnotherImage) {
    OMBRIX_NEED_ROMS("demos/mapper0_snow.nes");
    std::string state = TempPath("snow.ss1");
    ASSERT_EQ(RunTool(RomPath("demos/mapper0_snow.nes") + " --frames 10 --save-state " + state), 0);
    std::string errors;
    EXPECT_EQ(RunTool(BuildPath("demo.nes") + " --frames 10 --load-state " + state, &errors), 2);
    EXPECT_NE(errors.find("another image"), std::string::npos) << errors;
}

// The reset button keeps work RAM and cartridge RAM; loading the image again clears work RAM.
TEST(SoftReset, KeepsWorkRamAndCartridgeRam) {
    std::string image = FixturePath("soft_reset.nes");
    std::string out = TempPath("reset-report.txt");
    int status = std::system((BuildPath("ombrix-headless") + " " + image +
                              " --frames 60 --status >" + out + " 2>/dev/null")
                                 .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    std::vector<uint8_t> report = ReadFileBytes(out);
    EXPECT_EQ(std::string(report.begin(), report.end()), "work RAM kept\n");
    EXPECT_EQ(WEXITSTATUS(status), 0);

    ASSERT_TRUE(Play(image, 5));
    EXPECT_EQ(RAM[0x300], 0xA5);
    EXPECT_EQ(SRAM[0x10], 1);
    ASSERT_EQ(Ombrix_SoftReset(), 0);
    EXPECT_EQ(RAM[0x300], 0xA5);
    EXPECT_EQ(SRAM[0x10], 1);
    EXPECT_EQ(PC, ROMBANK3[0x1FFC] | (ROMBANK3[0x1FFD] << 8));
    EXPECT_EQ(PPU_Scanline, 0);
    ASSERT_EQ(Ombrix_Load(image.c_str()), 0);
    EXPECT_EQ(RAM[0x300], 0);
    EXPECT_EQ(SRAM[0x10], 0);
}

// A board's state that its init leaves alone survives the reset button as it survives the
// board's own reset: board 1's last write address, which decides whether a write to another
// register clears the latch.
TEST(SoftReset, KeepsWhatTheBoardKeeps) {
    ASSERT_EQ(LoadImage(MakeBoardImage(1, 8, 2)), 0);
    K6502_Write(0xE000, 0x01);
    ASSERT_EQ(Map1_Last_Write_Addr, 0xE000);
    ASSERT_EQ(Ombrix_SoftReset(), 0);
    EXPECT_EQ(Map1_Last_Write_Addr, 0xE000);
    EXPECT_EQ(Map1_Cnt, 0u) << "the init clears the latch";
}

namespace {

// The writable globals of the core library, by archive member, as the symbol table lists
// them: what the list must hold unless it is rebuilt, belongs to the image or to the host.
std::map<std::string, std::set<std::string>> WritableGlobals() {
    std::map<std::string, std::set<std::string>> globals;
    std::string command = "nm -C --defined-only --format=sysv " + BuildPath("libombrix_core.a");
    std::FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) return globals;
    std::string member;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text = line;
        size_t open = text.find('['), close = text.find("]:");
        if (text.rfind("Symbols from", 0) == 0 && open != std::string::npos &&
            close != std::string::npos) {
            member = text.substr(open + 1, close - open - 1);
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream row(text);
        for (std::string field; std::getline(row, field, '|');)
            fields.push_back(field.substr(0, field.find_last_not_of(" \n") + 1));
        if (fields.size() < 7) continue;
        const std::string &name = fields[0], &section = fields[6];
        bool writable = (section.rfind(".bss", 0) == 0 || section.rfind(".data", 0) == 0) &&
                        section.rfind(".data.rel.ro", 0) != 0;
        if (!writable || name.rfind("ombrix::", 0) != 0) continue;
        std::string bare = name.substr(8, name.find("[abi:") - 8);
        const std::string anon = "(anonymous namespace)::";
        if (bare.rfind(anon, 0) == 0) bare = bare.substr(anon.size());
        globals[member].insert(bare);
    }
    pclose(pipe);
    return globals;
}

std::string ListedName(const char *name) {
    std::string n = name;
    return n.substr(0, n.find('['));
}

bool IsBoardFile(const std::string &member) { return !member.empty() && std::isdigit(member[0]); }

using Globals = std::map<std::string, std::set<std::string>>;

// The writable globals of the core that are neither in the state list nor host-side (named
// here with the reason), by "member: name". The state list's own files hold its registry and
// the format's work space; every board file is checked by UnlistedBoardGlobals.
std::vector<std::string> UnlistedCoreGlobals(const Globals &globals) {
    const std::set<std::string> not_state = {
        // The image and what the header says of it, and why the last image was refused.
        "Cart",
        "g_load_error",
        // Rebuilt after a load: decoded patterns, the processor's flag tables, the line kinds,
        // the board's hooks.
        "ChrBuf",
        "pbyPrevBank",
        "ChrPage",
        "K6502Tables",
        "PPU_ScanTable",
        "MapperInit",
        "MapperWrite",
        "MapperSram",
        "MapperApu",
        "MapperReadApu",
        "MapperVSync",
        "MapperHSync",
        "MapperPPU",
        "MapperRenderScreen",
        "MapperPPUWatch",
        "MapperPPUWatchFor",
        "MapperPPULatch",
        "MapperPPUWatchSerial",
        "MapperPostKey",
        "MapperPostMask",
        "MapperPostNow",
        // The sound unit's host settings and what its reset derives from them, its routine
        // table and the views of its pulse channels (references into Apu).
        "ApuHost",
        "pAPUSoundRegs",
        "pulse1",
        "pulse2",
        // Output: the picture being drawn (a state is taken between frames' drawing) and the
        // last frame's samples.
        "WorkFrame",
        "wave_buffers",
        // The host's: its colours, its clipping option, its battery file name.
        "NesPalette",
        "PPU_UpDown_Clip",
        "szRomName",
        "szSaveName",
        "nSRAM_SaveFlag",
        // The battery file's own bookkeeping (its format, a damaged original, what is on disk
        // for saving while running) and the saving code's test seam.
        "SRAM_RawFile",
        "g_damaged_file",
        "g_on_disk",
        "g_last_seen",
        "g_quiet_frames",
        "g_frame",
        "Ombrix_ReplaceFileHook",
        // The copy of battery RAM that the quit watchdog saves from, and the locks of saving.
        "g_copy",
        "g_copy_mutex",
        "g_have_copy",
        "g_save_mutex",
        // The quit watchdog (core/quitwatch.cpp): signals and its own thread's hand-over.
        "g_installed",
        "g_mutex",
        "g_on_stuck",
        "g_serviced",
        "g_serviced_cv",
        "g_signal",
        "g_wake",
        // The renderer's caches, rebuilt from the saved state when they differ from it (the
        // per-line sprite lists, the wide palettes, the line buffer, what a latch board's
        // reports left, made again from the board).
        "BgLine",
        // The background rows and a latch board's replayed lines as last drawn, checked
        // against what they were drawn from on every line, and the counts that say when
        // patterns or palettes changed under them.
        "DrawnRows",
        "ReplayedLines",
        "PatternSerial",
        "BgPaletteSerial",
        "LineLatches",
        "RomChr",
        "RomChrFrom",
        "RomChrSize",
        "RomChrTrusted",
        "RomChrReady",
        "RomChrDecoded",
        "RomChrPages",
        "Palettes",
        "PalettesMade",
        "PalettesMadeFrom",
        "PortablePalettes",
        "ShufflePalettes",
        // The colour path of the background, the host processor's and not the game's.
        "CurrentColourPath",
        "SpriteColour",
        "SpriteCopy",
        "SpriteCopyHeight",
        "SpriteFlag",
        "SpriteLineCount",
        "SpriteLineList",
        // The rewind history (core/rewind.cpp): past states kept by the host, not the console's.
        "RewindHistory",
        // The interpreter's working memory (cpu/k6502.cpp): the code window it last fetched
        // from, checked against the bank pointers before each use, and the idle-loop record of
        // the burst running.
        "K6502Burst",
        // The player's cheat codes (core/cheats.cpp): kept out of states on purpose.
        "Cheats_Pages",
        "g_cheats",
        "g_enabled",
    };
    const std::set<std::string> list_files = {"snapshot.cpp.o", "savestate.cpp.o",
                                              "stateformat.cpp.o", "statev1.cpp.o"};
    std::set<std::string> listed = {"ApuEventQueue"};  // saved beside the sound unit's struct
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i) listed.insert(Snapshot_CoreStruct(i).name);
    std::vector<std::string> unlisted;
    for (const auto &[member, names] : globals) {
        if (IsBoardFile(member) || list_files.count(member)) continue;
        for (const std::string &name : names)
            if (!listed.count(name) && !not_state.count(name))
                unlisted.push_back(member + ": " + name);
    }
    return unlisted;
}

// For every board file, its writable globals that the board's state list does not hold once
// its image is loaded (struct names, field and block names), whether the list is empty or not.
std::map<int, std::vector<std::string>> UnlistedBoardGlobals(const Globals &globals) {
    std::map<int, std::vector<std::string>> unlisted;
    for (const auto &[member, names] : globals) {
        if (!IsBoardFile(member)) continue;
        int board = std::atoi(member.c_str());
        std::set<std::string> listed;
        if (LoadImage(MakeBoardImage(board, 8, 2)) == 0) {
            for (int i = 0; i < Snapshot_BoardCount(); ++i)
                listed.insert(ListedName(Snapshot_BoardEntry(i).name));
            for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
                listed.insert(Snapshot_BoardStruct(i).name);
        }
        for (const std::string &name : names)
            if (!listed.count(name)) unlisted[board].push_back(name);
    }
    return unlisted;
}

}  // namespace

// A global added to the console, processor, picture or sound unit must be in the state list or
// be named with the reason it is not state; one planted in a unit's file is reported.
TEST(SaveState, ListsEveryGlobalOfTheConsole) {
    Globals globals = WritableGlobals();
    ASSERT_FALSE(globals.empty()) << "nm gave no symbols";
    ASSERT_TRUE(globals.count("state.cpp.o") && globals.count("registers.cpp.o"));
    EXPECT_EQ(UnlistedCoreGlobals(globals), std::vector<std::string>{});

    Globals planted = globals;
    planted["registers.cpp.o"].insert("PPU_Planted");
    planted["state.cpp.o"].insert("Planted");
    EXPECT_EQ(UnlistedCoreGlobals(planted),
              (std::vector<std::string>{"registers.cpp.o: PPU_Planted", "state.cpp.o: Planted"}));
}

// A board's state list holds every writable global of its file, also for a board that
// registers nothing: a global planted in board 2 (no state at all) or in board 4 (a list of
// entries) is reported.
TEST(SaveState, BoardsListEveryGlobalOfTheirFile) {
    Globals globals = WritableGlobals();
    ASSERT_TRUE(globals.count("4.cpp.o"));
    for (const auto &[board, names] : UnlistedBoardGlobals(globals)) {
        std::string joined;
        for (const std::string &name : names) joined += " " + name;
        ADD_FAILURE() << "board " << board << " does not list" << joined;
    }

    ASSERT_EQ(LoadImage(MakeBoardImage(1, 8, 2)), 0);
    EXPECT_GT(Snapshot_BoardCount(), 0) << "board 1 registers its state";
    ASSERT_EQ(LoadImage(MakeBoardImage(2, 8, 2)), 0);
    ASSERT_EQ(Snapshot_BoardCount(), 0) << "board 2 registers nothing";
    ASSERT_EQ(LoadImage(MakeBoardImage(4, 8, 2)), 0);
    ASSERT_GT(Snapshot_BoardCount(), 0) << "board 4 registers its state";
    Globals planted = globals;
    planted["2.cpp.o"].insert("Map2_Planted");
    planted["4.cpp.o"].insert("Map4_Planted");
    auto unlisted = UnlistedBoardGlobals(planted);
    EXPECT_EQ(unlisted[2], std::vector<std::string>{"Map2_Planted"});
    EXPECT_EQ(unlisted[4], std::vector<std::string>{"Map4_Planted"});
    EXPECT_EQ(unlisted.size(), 2u) << "no other board";
}
