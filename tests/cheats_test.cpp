// Game Genie codes: decoding, cheat files, and the patched reads on a fixture that reports them.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/cheats.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/state.h"
#include "tests/support/support.h"

namespace ombrix {
namespace {

// The device's letters are scrambled bits of address, value and compare; this is the inverse
// of the decoding, so a case can name what it patches instead of a string of letters.
std::string Encode(uint16_t address, uint8_t value, int compare = -1) {
    static const char kLetters[] = "APZLGITYEOXUKSVN";
    bool eight = compare >= 0;
    uint8_t c = static_cast<uint8_t>(eight ? compare : 0);
    int n[8] = {
        (value & 7) | ((value >> 4) & 8),
        ((value >> 4) & 7) | ((address >> 4) & 8),
        ((address >> 4) & 7) | (eight ? 8 : 0),
        ((address >> 12) & 7) | (address & 8),
        (address & 7) | ((address >> 8) & 8),
        ((address >> 8) & 7) | ((eight ? c : value) & 8),
        (c & 7) | ((c >> 4) & 8),
        ((c >> 4) & 7) | (value & 8),
    };
    std::string code;
    for (int i = 0; i < (eight ? 8 : 6); ++i) code += kLetters[n[i]];
    return code;
}

TEST(Cheats, KnownCodeDecodes) {
    // A code printed in the device's own code books: lives of a famous platform game.
    Cheat cheat;
    std::string error;
    ASSERT_TRUE(Cheats_Decode("sxiopo", cheat, error)) << error;
    EXPECT_EQ(cheat.address, 0x91D9);
    EXPECT_EQ(cheat.value, 0xAD);
    EXPECT_FALSE(cheat.has_compare);
    EXPECT_EQ(cheat.code, "SXIOPO");
}

TEST(Cheats, DecodingIsTheInverseOfTheLetterScramble) {
    for (uint16_t address : {0x8000, 0x91D9, 0xA001, 0xFFFF, 0xC3A5})
        for (int value : {0x00, 0x5A, 0xA5, 0xFF})
            for (int compare : {-1, 0x00, 0x3C, 0xFF}) {
                Cheat cheat;
                std::string error, code = Encode(address, static_cast<uint8_t>(value), compare);
                ASSERT_TRUE(Cheats_Decode(code, cheat, error)) << code << ": " << error;
                EXPECT_EQ(cheat.address, address) << code;
                EXPECT_EQ(cheat.value, value) << code;
                EXPECT_EQ(cheat.has_compare, compare >= 0) << code;
                if (compare >= 0) {
                    EXPECT_EQ(cheat.compare, compare) << code;
                }
            }
}

TEST(Cheats, BadCodesAreRefusedWithTheirReason) {
    struct Case {
        const char *code;
        const char *says;
    } cases[] = {
        {"SXIOP", "6 or 8 letters"},
        {"SXIOPOA", "6 or 8 letters"},
        {"", "6 or 8 letters"},
        {"SXIOPB", "'B'"},
        {"SXIO1O", "'1'"},
        {"SXIO\x01O", "a control byte"},
        {"SXIOPOPPPPPPPP", "has 14"},
    };
    for (const Case &c : cases) {
        Cheat cheat;
        std::string error;
        EXPECT_FALSE(Cheats_Decode(c.code, cheat, error)) << c.code;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.code << ": " << error;
    }
}

TEST(Cheats, FileTakesOneCodeALineWithCommentsAndNames) {
    std::string text =
        "# cheats for the probe\n"
        "SXIOPO   Infinite lives   # from the book\n"
        "\n"
        "   " +
        Encode(0xA001, 0x33) +
        "\r\n"
        "SXIOPB broken\n"
        "NOTACODE\n";
    std::vector<Cheat> cheats;
    std::vector<std::string> problems;
    Cheats_ParseFile(text, "game.cht", cheats, problems);
    ASSERT_EQ(cheats.size(), 2u);
    EXPECT_EQ(cheats[0].name, "Infinite lives");
    EXPECT_EQ(cheats[0].address, 0x91D9);
    EXPECT_EQ(cheats[1].name, "");
    EXPECT_EQ(cheats[1].address, 0xA001);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("game.cht:5: ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("game.cht:6: ", 0), 0u) << problems[1];
}

TEST(Cheats, FileBesideTheImage) {
    EXPECT_EQ(Cheats_FileName("games/mario.nes"), "games/mario.cht");
    EXPECT_EQ(Cheats_FileName("saves.old/game"), "saves.old/game.cht");
    std::vector<Cheat> cheats;
    std::vector<std::string> problems;
    std::string image = test::TempPath("probe.nes");
    EXPECT_TRUE(Cheats_LoadFile(image, cheats, problems));  // none there: nothing to say
    EXPECT_TRUE(cheats.empty());
    EXPECT_TRUE(problems.empty());
    std::string text = "SXIOPO\n";
    test::WriteFile(Cheats_FileName(image), std::vector<uint8_t>(text.begin(), text.end()));
    EXPECT_TRUE(Cheats_LoadFile(image, cheats, problems));
    EXPECT_EQ(cheats.size(), 1u);
}

// Runs the fixture with the codes given (none: the cartridge's own bytes); returns what the
// program saw at $91D9 (data read) and at $A001 (the operand of a fetched instruction).
std::pair<int, int> Probe(const std::vector<std::string> &codes, bool enabled = true) {
    std::vector<Cheat> cheats;
    for (const std::string &code : codes) {
        Cheat cheat;
        std::string error;
        if (Cheats_Decode(code, cheat, error)) cheats.push_back(cheat);
    }
    Cheats_Set(cheats);
    Cheats_Enable(enabled);
    EXPECT_TRUE(test::RunImage(test::FixturePath("cheat_probe.nes"), 3));
    EXPECT_GT(RAM[2], 0) << "the probe never ran a round";
    Cheats_Set({});
    return {RAM[0], RAM[1]};
}

TEST(Cheats, ProcessorReadsThroughTheTable) {
    struct Case {
        const char *what;
        std::vector<std::string> codes;
        bool enabled;
        int data, operand;
    } cases[] = {
        {"no code", {}, true, 0x5A, 0x22},
        {"6 letters, data", {"SXIOPO"}, true, 0xAD, 0x22},
        {"6 letters, code fetch", {Encode(0xA001, 0x33)}, true, 0x5A, 0x33},
        {"8 letters, compare matches", {Encode(0x91D9, 0x99, 0x5A)}, true, 0x99, 0x22},
        {"8 letters, compare differs", {Encode(0x91D9, 0x99, 0x5B)}, true, 0x5A, 0x22},
        {"8 letters on code, matching", {Encode(0xA001, 0x44, 0x22)}, true, 0x5A, 0x44},
        {"bad letters ignored", {"SXIOPB"}, true, 0x5A, 0x22},
        {"both at once", {"SXIOPO", Encode(0xA001, 0x33)}, true, 0xAD, 0x33},
        {"switched off", {"SXIOPO", Encode(0xA001, 0x33)}, false, 0x5A, 0x22},
        {"another address of the same page", {Encode(0x91DA, 0x01)}, true, 0x5A, 0x22},
    };
    for (const Case &c : cases) {
        auto [data, operand] = Probe(c.codes, c.enabled);
        EXPECT_EQ(data, c.data) << c.what;
        EXPECT_EQ(operand, c.operand) << c.what;
    }
}

// The waits of the fixture are loops the processor skips as idle (the same registers and
// nothing changed on arrival); a code that patches the byte a wait reads ends it, and so does
// a code that arrives while the game is already waiting.
std::vector<Cheat> Decoded(const std::vector<std::string> &codes) {
    std::vector<Cheat> cheats;
    for (const std::string &code : codes) {
        Cheat cheat;
        std::string error;
        EXPECT_TRUE(Cheats_Decode(code, cheat, error)) << code << ": " << error;
        cheats.push_back(cheat);
    }
    return cheats;
}

TEST(Cheats, IdleLoopsSeeThePatchedReads) {
    struct Case {
        const char *what;
        std::vector<std::string> codes;
        int escapes;    // RAM[0]: the wait on $9000 ended
        bool counting;  // RAM[1] moving: the wait on $C100 (the loops' own page) ended too
    } cases[] = {
        {"no code: both waits hold", {}, 0, false},
        {"the flag patched", {Encode(0x9000, 0x01)}, 1, false},
        {"the flag patched, compare matching", {Encode(0x9000, 0x01, 0x00)}, 1, false},
        {"the flag patched, compare differing", {Encode(0x9000, 0x01, 0x07)}, 0, false},
        {"both patched (a code in the loops' page)",
         {Encode(0x9000, 0x01), Encode(0xC100, 0x02)},
         1,
         true},
        {"only the second: the first wait holds", {Encode(0xC100, 0x02)}, 0, false},
    };
    for (const Case &c : cases) {
        Cheats_Set(Decoded(c.codes));
        EXPECT_TRUE(test::RunImage(test::FixturePath("cheat_wait.nes"), 4)) << c.what;
        Cheats_Set({});
        EXPECT_EQ(RAM[0], c.escapes) << c.what;
        EXPECT_EQ(RAM[1] != 0, c.counting) << c.what << " (RAM[1] " << int{RAM[1]} << ")";
    }
}

// The codes arrive at the third vertical blank, the game long in its first wait.
std::vector<Cheat> g_late_codes;
int g_vblanks;
int g_escapes_seen[6];
void ArriveLate() {
    if (g_vblanks < 6) g_escapes_seen[g_vblanks] = RAM[0];
    if (++g_vblanks == 3) Cheats_Set(g_late_codes);
}

TEST(Cheats, ACodeArrivingDuringAnIdleWaitEndsIt) {
    g_late_codes = Decoded({Encode(0x9000, 0x01)});
    g_vblanks = 0;
    for (int &seen : g_escapes_seen) seen = -1;
    Headless_Reset();
    Headless.frames_wanted = 6;
    Headless.on_vblank = ArriveLate;
    ASSERT_EQ(Ombrix_Load(test::FixturePath("cheat_wait.nes").c_str()), 0);
    Ombrix_Main();
    Cheats_Set({});
    EXPECT_EQ(g_escapes_seen[1], 0);
    EXPECT_EQ(g_escapes_seen[2], 0) << "escaped before the code was there";
    EXPECT_EQ(g_escapes_seen[3], 1) << "the wait went on past the patched read";
    EXPECT_EQ(RAM[0], 1);
}

// The cartridge's byte as the console holds it, looked at while the game runs.
int g_rom_byte = -1;
void LookAtRom() { g_rom_byte = ROMBANK0[0x11D9]; }

TEST(Cheats, NeverReachTheImage) {
    std::vector<Cheat> cheats(1);
    std::string error;
    ASSERT_TRUE(Cheats_Decode("SXIOPO", cheats[0], error));
    Cheats_Set(cheats);
    Headless_Reset();
    Headless.frames_wanted = 2;
    Headless.on_vblank = LookAtRom;
    ASSERT_EQ(Ombrix_Load(test::FixturePath("cheat_probe.nes").c_str()), 0);
    Ombrix_Main();
    Cheats_Set({});
    EXPECT_EQ(RAM[0], 0xAD);
    // The patch is made on the way to the processor: the program ROM keeps its byte.
    EXPECT_EQ(g_rom_byte, 0x5A);
}

// A state holds the console, not the player's codes: a code on a byte the program never reads
// leaves the state file byte for byte the one saved without it.
TEST(Cheats, StateFileHoldsNoCode) {
    std::vector<std::vector<uint8_t>> files;
    for (bool with_code : {false, true}) {
        std::vector<Cheat> cheats(1);
        std::string error;
        ASSERT_TRUE(Cheats_Decode(Encode(0xC000, 0x12), cheats[0], error));
        Cheats_Set(with_code ? cheats : std::vector<Cheat>{});
        std::string state = test::TempPath(with_code ? "with.ss1" : "without.ss1");
        Headless_Reset();
        Headless.frames_wanted = 2;
        Headless.save_state = state;
        ASSERT_EQ(Ombrix_Load(test::FixturePath("cheat_probe.nes").c_str()), 0);
        Ombrix_Main();
        ASSERT_FALSE(Headless.state_failed);
        files.push_back(test::ReadFileBytes(state));
        Cheats_Set({});
    }
    EXPECT_EQ(files[0], files[1]);
}

}  // namespace
}  // namespace ombrix
