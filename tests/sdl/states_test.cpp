// The front end's save-state keys: slot files beside the image, slots 1-9, save, load, reset.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/sram.h"
#include "core/state.h"
#include "cpu/k6502.h"
#include "frontend/frontend.h"
#include "frontend/timeline.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

namespace {

// Feeds made-up key events through the front end and checks the slot number, the slot files and
// the machine state. Press gives the event to handle_event and then calls Ombrix_Wait, so a check
// after it sees the finished action. StateNow takes a snapshot in memory as the yardstick for
// comparing whole states. The key test is one long sequence in which each step starts from the
// slot, files and state left by the step before.
SDL_Event KeyDown(SDLKey sym) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = sym;
    return event;
}

// A key as the loop meets it: read at vertical blank, carried out after the line's work.
void Press(SDLKey sym) {
    handle_event(KeyDown(sym));
    Ombrix_Wait();
}

std::vector<uint8_t> StateNow() {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Snapshot_Save(bytes)) << Ombrix_StateMessage();
    return bytes;
}

void RunLines(int lines) {
    for (int i = 0; i < lines; ++i) Ombrix_RunLine();
}

}  // namespace

TEST(StateKeys, SlotFilesLieBesideTheImage) {
    EXPECT_EQ(States_FileName("games/mario.nes", 3), "games/mario.ss3");
    EXPECT_EQ(States_FileName("saves.old/game", 1), "saves.old/game.ss1");
    EXPECT_EQ(States_FileName("game", 9), "game.ss9");
}

TEST(StateKeys, SaveLoadSlotsAndResetButton) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
    ASSERT_NE(screen, nullptr);
    szRomName = TempPath("demo.nes");
    WriteFile(szRomName, ReadFileBytes(BuildPath("demo.nes")));
    ASSERT_EQ(Ombrix_Load(szRomName.c_str()), 0);
    Ombrix_Init();
    RunLines(263 * 10);

    ASSERT_EQ(States_Slot(), 1);
    for (SDLKey key : {SDLK_F8, SDLK_F8}) Press(key);
    EXPECT_EQ(States_Slot(), 3);
    for (SDLKey key : {SDLK_F6, SDLK_F6, SDLK_F6}) Press(key);
    EXPECT_EQ(States_Slot(), 9) << "slot 1 steps down to 9";
    Press(SDLK_F8);
    EXPECT_EQ(States_Slot(), 1) << "slot 9 steps up to 1";
    Press(SDLK_F8);

    std::vector<uint8_t> saved = StateNow();
    dwPad1 = 0;
    Press(SDLK_F5);
    EXPECT_EQ(dwPad1, 0u) << "the state keys are not controller buttons";
    std::string slot2 = TempPath("demo.ss2");
    EXPECT_EQ(ReadFileBytes(slot2), saved);

    RunLines(263 * 5);
    RAM[0x0700] ^= 0xFF;
    ASSERT_NE(StateNow(), saved);
    Press(SDLK_F7);
    EXPECT_TRUE(StateNow() == saved) << Ombrix_StateMessage();

    // An empty slot: the game goes on as it was.
    Press(SDLK_F8);
    std::vector<uint8_t> before = StateNow();
    Press(SDLK_F7);
    EXPECT_TRUE(StateNow() == before);

    // The reset button is the command of the next frame, carried out at its vertical blank
    // before the buttons reach the game, as a movie's reset is.
    RAM[0x0700] = 0x5C;
    SRAM[0x0123] = 0xC5;
    Press(SDLK_F9);
    for (uint32_t frame = Timeline_Frame(); Timeline_Frame() == frame; Ombrix_Wait())
        Ombrix_RunLine();
    EXPECT_EQ(RAM[0x0700], 0x5C);
    EXPECT_EQ(SRAM[0x0123], 0xC5);
    EXPECT_EQ(PC, ROMBANK3[0x1FFC] | (ROMBANK3[0x1FFD] << 8));
    SDL_Quit();
}

TEST(StateKeys, RefusedStateShowsItsReasonShortened) {
    const std::string path = "/home/player/games/mario.ss2";
    struct Case {
        std::string message, shown;
    } cases[] = {
        {path + " was saved from another image.", "was saved from another image"},
        {path + " is damaged.", "is damaged"},
        {"Can't read the state " + path + " (No such file or directory).",
         "No such file or directory"},
        {path + " was saved by another version of Ombrix (state format 7).",
         "was saved by another version of Ombri..."},
        {"Can't load a state: no image is loaded.", "Can't load a state: no image is loaded"},
    };
    for (const Case &c : cases) EXPECT_EQ(States_ShortReason(c.message, path), c.shown);
}
