// Input bindings: keys, joystick buttons and axes, the system keys, one drain per frame.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "core/host.h"
#include "frontend/bindings.h"
#include "frontend/frontend.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

class Input : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(264, 248, 8, SDL_HWPALETTE);
        ASSERT_NE(screen, nullptr);
    }
    static void TearDownTestSuite() { SDL_Quit(); }
    void SetUp() override {
        Bindings_Reset();
        Input_Reset();
        APU_Mute = 0;
        quit = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
    }
};

SDL_Event Key(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Button(Uint8 type, Uint8 button, Uint8 joystick = 0) {
    SDL_Event event{};
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.which = joystick;
    event.jbutton.button = button;
    return event;
}

SDL_Event Axis(Uint8 axis, Sint16 value, Uint8 joystick = 0) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.which = joystick;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
}

SDL_Event Hat(Uint8 value, Uint8 joystick = 0) {
    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.type = SDL_JOYHATMOTION;
    event.jhat.which = joystick;
    event.jhat.hat = 0;
    event.jhat.value = value;
    return event;
}

// One controller read at vertical blank, as the loop does it (sound muted: paced by time).
struct Read {
    uint32_t pad1, pad2, system;
};
Read ReadPads() {
    Read read{0xFF, 0xFF, 0xFF};
    int32_t mute = APU_Mute;
    APU_Mute = 1;
    Ombrix_PadState(&read.pad1, &read.pad2, &read.system);
    APU_Mute = mute;
    return read;
}

}  // namespace

TEST_F(Input, KeysAndButtonsSetAndClearTheirBits) {
    struct Case {
        SDL_Event down, up;
        uint32_t bit;
    };
    const Case cases[] = {
        {Key(SDL_KEYDOWN, SDLK_x), Key(SDL_KEYUP, SDLK_x), 0x01},
        {Key(SDL_KEYDOWN, SDLK_z), Key(SDL_KEYUP, SDLK_z), 0x02},
        {Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a), 0x04},
        {Key(SDL_KEYDOWN, SDLK_s), Key(SDL_KEYUP, SDLK_s), 0x08},
        {Key(SDL_KEYDOWN, SDLK_UP), Key(SDL_KEYUP, SDLK_UP), 0x10},
        {Key(SDL_KEYDOWN, SDLK_DOWN), Key(SDL_KEYUP, SDLK_DOWN), 0x20},
        {Key(SDL_KEYDOWN, SDLK_LEFT), Key(SDL_KEYUP, SDLK_LEFT), 0x40},
        {Key(SDL_KEYDOWN, SDLK_RIGHT), Key(SDL_KEYUP, SDLK_RIGHT), 0x80},
        {Button(SDL_JOYBUTTONDOWN, 2), Button(SDL_JOYBUTTONUP, 2), 0x01},
        {Button(SDL_JOYBUTTONDOWN, 1), Button(SDL_JOYBUTTONUP, 1), 0x02},
        {Button(SDL_JOYBUTTONDOWN, 8), Button(SDL_JOYBUTTONUP, 8), 0x04},
        {Button(SDL_JOYBUTTONDOWN, 9), Button(SDL_JOYBUTTONUP, 9), 0x08},
        {Button(SDL_JOYBUTTONDOWN, 0), Button(SDL_JOYBUTTONUP, 0), 0x00},
        {Key(SDL_KEYDOWN, SDLK_q), Key(SDL_KEYUP, SDLK_q), 0x00},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bit);
        dwPad1 = 0;
        handle_event(c.down);
        EXPECT_EQ(dwPad1, c.bit);
        dwPad1 = 0xFF;
        handle_event(c.up);
        EXPECT_EQ(dwPad1, 0xFFu & ~c.bit);
    }
    EXPECT_EQ(quit, 0);
}

TEST_F(Input, LeftAndRightTogether) {
    handle_event(Key(SDL_KEYDOWN, SDLK_LEFT));
    handle_event(Key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_EQ(dwPad1, 0xC0u);
}

// A tap over before the frame ends reaches the game for exactly one frame; a held key stays.
TEST_F(Input, PressAndReleaseWithinOneFrameIsSeenOnce) {
    const SDL_Event taps[] = {Key(SDL_KEYDOWN, SDLK_x),        Key(SDL_KEYUP, SDLK_x),
                              Key(SDL_KEYDOWN, SDLK_l),        Key(SDL_KEYUP, SDLK_l),
                              Button(SDL_JOYBUTTONDOWN, 1, 1), Button(SDL_JOYBUTTONUP, 1, 1),
                              Key(SDL_KEYDOWN, SDLK_UP)};
    for (SDL_Event event : taps) ASSERT_EQ(SDL_PushEvent(&event), 0);
    Read first = ReadPads();
    EXPECT_EQ(first.pad1, 0x01u | 0x10u);  // A tapped, Up held
    EXPECT_EQ(first.pad2, 0x80u | 0x02u);  // Right tapped on the keys, B on joystick 2
    EXPECT_EQ(first.system, 0u);
    Read second = ReadPads();
    EXPECT_EQ(second.pad1, 0x10u);
    EXPECT_EQ(second.pad2, 0u);
}

TEST_F(Input, SecondControllerKeysJoystickAndHat) {
    const SDLKey keys[] = {SDLK_h, SDLK_g, SDLK_t, SDLK_y, SDLK_i, SDLK_k, SDLK_j, SDLK_l};
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        handle_event(Key(SDL_KEYDOWN, keys[b]));
        EXPECT_EQ(dwPad2, 1u << b);
        EXPECT_EQ(dwPad1, 0u);
        handle_event(Key(SDL_KEYUP, keys[b]));
        EXPECT_EQ(dwPad2, 0u);
    }
    // Joystick 1 (the second) drives controller 2, joystick 0 controller 1, a third nothing.
    handle_event(Button(SDL_JOYBUTTONDOWN, 9, 1));
    handle_event(Axis(0, 32767, 1));
    EXPECT_EQ(dwPad2, 0x08u | 0x80u);
    EXPECT_EQ(dwPad1, 0u);
    EXPECT_EQ(x_joy, 0);  // the first joystick's stick is untouched
    handle_event(Button(SDL_JOYBUTTONDOWN, 9, 2));
    handle_event(Axis(1, 32767, 2));
    EXPECT_EQ(dwPad1, 0u);
    EXPECT_EQ(dwPad2, 0x88u);

    // The hat: the directions it points to, cleared only when it leaves them.
    struct Step {
        Uint8 value;
        uint32_t pad;
    };
    const Step steps[] = {
        {SDL_HAT_UP, 0x10},       {SDL_HAT_RIGHTUP, 0x90},  {SDL_HAT_RIGHT, 0x80},
        {SDL_HAT_LEFTDOWN, 0x60}, {SDL_HAT_CENTERED, 0x00},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(int(step.value));
        handle_event(Hat(step.value));
        EXPECT_EQ(dwPad1, step.pad);
    }
    handle_event(Key(SDL_KEYDOWN, SDLK_x));
    handle_event(Hat(SDL_HAT_DOWN));
    handle_event(Hat(SDL_HAT_CENTERED));
    EXPECT_EQ(dwPad1, 0x01u);  // A held on the keys survives the hat
}

TEST_F(Input, RemappedKeysFollowTheBindings) {
    std::vector<std::string> problems;
    Bindings_Parse("pad1.right = d\npad2.a = x\n", problems);
    ASSERT_TRUE(problems.empty());
    handle_event(Key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_EQ(dwPad1, 0u);
    handle_event(Key(SDL_KEYDOWN, SDLK_d));
    EXPECT_EQ(dwPad1, 0x80u);
    handle_event(Key(SDL_KEYDOWN, SDLK_x));  // one key may press buttons on both controllers
    EXPECT_EQ(dwPad1, 0x81u);
    EXPECT_EQ(dwPad2, 0x01u);
    handle_event(Key(SDL_KEYUP, SDLK_x));
    EXPECT_EQ(dwPad1, 0x80u);
    EXPECT_EQ(dwPad2, 0u);
}

// Fast-forward silences the output while Tab is held, without muting the sound unit (which
// would drop the game's channel writes and change the run); m stays the player's own switch,
// also during fast-forward; losing the focus ends fast-forward and rewind (no key release
// comes then).
TEST_F(Input, FastForwardSilencesTheOutputOnly) {
    EXPECT_EQ(Speed_SoundFactor(), 1.0);
    handle_event(Key(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_TRUE(Input_FastForward());
    EXPECT_EQ(Speed_Percent(), 400);
    EXPECT_EQ(Speed_SoundFactor(), 0.0);
    EXPECT_EQ(APU_Mute, 0);
    handle_event(Key(SDL_KEYUP, SDLK_TAB));
    EXPECT_FALSE(Input_FastForward());
    EXPECT_EQ(Speed_SoundFactor(), 1.0);

    handle_event(Key(SDL_KEYDOWN, SDLK_TAB));
    handle_event(Key(SDL_KEYDOWN, SDLK_m));
    EXPECT_EQ(APU_Mute, 1);
    handle_event(Key(SDL_KEYUP, SDLK_TAB));
    EXPECT_EQ(APU_Mute, 1);  // m during fast-forward turned the sound off for afterwards

    handle_event(Key(SDL_KEYDOWN, SDLK_m));
    handle_event(Key(SDL_KEYDOWN, SDLK_TAB));
    handle_event(Key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_TRUE(Timeline_Rewinding());
    SDL_Event focus{};
    focus.type = SDL_ACTIVEEVENT;
    focus.active.gain = 0;
    focus.active.state = SDL_APPINPUTFOCUS;
    handle_event(focus);
    EXPECT_FALSE(Input_FastForward());
    EXPECT_FALSE(Timeline_Rewinding());
    EXPECT_EQ(APU_Mute, 0);
}

// The speed steps stop at both ends; the sound follows the speed from 50% to 200% and is
// muted outside; fast-forward's factor is a setting (0: as fast as possible).
TEST_F(Input, SpeedStepsAndTheirSound) {
    struct Case {
        SDLKey key;
        int presses;
        int percent;
        double sound;
    };
    const Case cases[] = {
        {SDLK_MINUS, 1, 50, 0.5},   {SDLK_MINUS, 1, 25, 0.0},   {SDLK_MINUS, 3, 25, 0.0},
        {SDLK_EQUALS, 2, 100, 1.0}, {SDLK_EQUALS, 1, 200, 2.0}, {SDLK_EQUALS, 1, 400, 0.0},
        {SDLK_EQUALS, 2, 400, 0.0}, {SDLK_MINUS, 2, 100, 1.0},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < c.presses; ++i) handle_event(Key(SDL_KEYDOWN, c.key));
        EXPECT_EQ(Speed_Percent(), c.percent) << SDL_GetKeyName(c.key);
        EXPECT_EQ(Speed_SoundFactor(), c.sound) << c.percent;
    }
    Speed_SetFastForwardFactor(0);
    handle_event(Key(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_EQ(Speed_Percent(), 0);
    EXPECT_EQ(Speed_SoundFactor(), 0.0);
    handle_event(Key(SDL_KEYUP, SDLK_TAB));
    Speed_SetFastForwardFactor(2);  // twice the speed: the sound follows
    handle_event(Key(SDL_KEYDOWN, SDLK_TAB));
    EXPECT_EQ(Speed_SoundFactor(), 2.0);
    handle_event(Key(SDL_KEYUP, SDLK_TAB));
    Speed_SetFastForwardFactor(SPEED_DEFAULT_FACTOR);
}

// Frame advance pauses a running game; paused, each press lets exactly one frame through the
// paused wait, and p resumes.
TEST_F(Input, FrameAdvancePausesThenLetsOneFrameGoPerPress) {
    handle_event(Key(SDL_KEYDOWN, SDLK_BACKSLASH));
    EXPECT_TRUE(Input_Paused());
    EXPECT_FALSE(Input_TakeAdvance());
    handle_event(Key(SDL_KEYDOWN, SDLK_BACKSLASH));
    EXPECT_TRUE(Input_Paused());
    EXPECT_TRUE(Input_TakeAdvance());
    EXPECT_FALSE(Input_TakeAdvance());
    handle_event(Key(SDL_KEYDOWN, SDLK_p));
    EXPECT_FALSE(Input_Paused());
}

// Paused, the controller read waits at vertical blank while still handling events: a quit
// request ends the wait, and the read that follows carries it.
TEST_F(Input, PauseWaitsAndStillAnswers) {
    handle_event(Key(SDL_KEYDOWN, SDLK_p));
    EXPECT_TRUE(Input_Paused());
    std::atomic<bool> pushed{false};
    std::thread player([&pushed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        SDL_Event escape = Key(SDL_KEYDOWN, SDLK_ESCAPE);
        pushed = true;
        SDL_PushEvent(&escape);
    });
    Read read = ReadPads();
    player.join();
    EXPECT_TRUE(pushed);  // the read could only return after the Escape came
    EXPECT_EQ(read.system, 1u);
    EXPECT_EQ(quit, 1);
    handle_event(Key(SDL_KEYDOWN, SDLK_p));
    EXPECT_FALSE(Input_Paused());
}

TEST_F(Input, AxisDeadZoneAndCrossings) {
    struct Step {
        Uint8 axis;
        Sint16 value;
        uint32_t pad;
        int8_t x, y;
    };
    const Step steps[] = {
        {0, 3276, 0x00, 0, 0},                             // still in the dead zone
        {0, 3277, 0x80, 1, 0},                             // Right
        {0, -32768, 0x40, -1, 0},                          // straight across to Left
        {0, 32767, 0x80, 1, 0},                            // and back to Right
        {0, -3276, 0x00, 0, 0},                            // dead zone clears it
        {1, -3277, 0x10, 0, -1},                           // Up
        {1, 20000, 0x20, 0, 1},                            // Down
        {1, 0, 0x00, 0, 0},       {2, 32767, 0x00, 0, 0},  // other axes are ignored
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "axis " << int(s.axis) << " value " << s.value);
        handle_event(Axis(s.axis, s.value));
        EXPECT_EQ(dwPad1, s.pad);
        EXPECT_EQ(x_joy, s.x);
        EXPECT_EQ(y_joy, s.y);
    }
}

TEST_F(Input, AxisLeavesButtonsAndUncrossedKeysAlone) {
    dwPad1 = 0x0F;  // A, B, Select, Start held
    handle_event(Axis(1, 32767));
    handle_event(Axis(1, -32767));
    handle_event(Axis(1, 0));
    EXPECT_EQ(dwPad1, 0x0Fu);
    // A held arrow key survives stick moves that do not cross on its side.
    handle_event(Key(SDL_KEYDOWN, SDLK_LEFT));
    handle_event(Axis(0, 5000));
    EXPECT_EQ(dwPad1, 0x0Fu | 0x40u | 0x80u);
}

TEST_F(Input, SystemKeys) {
    uint8_t clip = PPU_UpDown_Clip;
    handle_event(Key(SDL_KEYDOWN, SDLK_c));
    EXPECT_EQ(PPU_UpDown_Clip, clip ? 0 : 1);
    handle_event(Key(SDL_KEYDOWN, SDLK_c));
    EXPECT_EQ(PPU_UpDown_Clip, clip);

    int32_t mute = APU_Mute;
    handle_event(Key(SDL_KEYDOWN, SDLK_m));
    EXPECT_EQ(APU_Mute, mute ? 0 : 1);
    handle_event(Key(SDL_KEYDOWN, SDLK_m));
    EXPECT_EQ(APU_Mute, mute);

    handle_event(Key(SDL_KEYDOWN, SDLK_RETURN));  // without Alt: nothing
    EXPECT_EQ(quit, 0);
    EXPECT_EQ(dwPad1, 0u);

    handle_event(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(dwSystem, 1u);

    quit = 0;
    dwSystem = 0;
    SDL_Event close{};
    close.type = SDL_QUIT;
    handle_event(close);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(dwSystem, 1u);
    EXPECT_EQ(Ombrix_Menu(), -1);
}

TEST(Turbo, PressesTheRateASecond) {
    for (int rate : {1, 5, 10, 15, 20, 30}) {
        int presses = 0, down = 0;
        bool was = false;
        for (uint32_t frame = 0; frame < 600; ++frame) {  // ten seconds
            bool now = Input_TurboPressed(frame, rate);
            presses += now && !was;
            down += now;
            was = now;
        }
        // Whole frames a beat: within 15% of the rate, and down for half the beat (its
        // whole frames: one of three at 20 a second) and never all of it.
        EXPECT_NEAR(presses, rate * 10, rate * 10 * 0.15 + 1) << rate;
        EXPECT_GE(down, 200) << rate;
        EXPECT_LE(down, 300) << rate;
    }
}

TEST_F(Input, TurboButtonsPressAndReleaseOnTheBeat) {
    std::vector<std::string> problems;
    Bindings_Parse("pad1.turbo_a = v\npad2.turbo_b = n\njoy1.turbo_b = 5\nturbo.rate = 15\n",
                   problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    handle_event(Key(SDL_KEYDOWN, SDLK_v));
    handle_event(Key(SDL_KEYDOWN, SDLK_n));
    handle_event(Button(SDL_JOYBUTTONDOWN, 5));
    std::string pad1, pad2;
    for (int frame = 0; frame < 8; ++frame) {
        uint32_t p1 = 0, p2 = 0, system = 0;
        Input_TakePads(&p1, &p2, &system);
        pad1 += std::to_string(p1);
        pad2 += std::to_string(p2);
    }
    // 15 a second: two frames down, two up; A (1) and B (2) together on controller 1.
    EXPECT_EQ(pad1, "33003300");
    EXPECT_EQ(pad2, "22002200");
    handle_event(Key(SDL_KEYUP, SDLK_v));
    uint32_t p1 = 0, p2 = 0, system = 0;
    Input_Reset();  // a fresh beat: the next frame is a down frame
    handle_event(Button(SDL_JOYBUTTONDOWN, 5));
    Input_TakePads(&p1, &p2, &system);
    EXPECT_EQ(p1, 2u) << "releasing the key left the joystick's turbo B";
    handle_event(Button(SDL_JOYBUTTONUP, 5));
    Input_TakePads(&p1, &p2, &system);
    Input_TakePads(&p1, &p2, &system);
    Input_TakePads(&p1, &p2, &system);
    Input_TakePads(&p1, &p2, &system);  // a down frame of the beat again
    EXPECT_EQ(p1, 0u);
}

TEST_F(Input, JoystickButtonsDoTheEmulatorsActions) {
    std::vector<std::string> problems;
    Bindings_Parse(
        "joy1.pause = 7\njoy1.fast_forward = 6\njoy2.save_state = 4\njoy1.rewind = 5\n"
        "joy1.screenshots = 1\njoy1.turbo.rate = 3\nturbo.rate = 31\n",
        problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("unknown control \"joy1.screenshots\""), std::string::npos);
    EXPECT_NE(problems[2].find("not a turbo rate (1-30"), std::string::npos) << problems[2];
    EXPECT_EQ(g_bindings.turbo_rate, 15) << "a bad rate changes nothing";

    handle_event(Button(SDL_JOYBUTTONDOWN, 7));
    EXPECT_TRUE(Input_Paused());
    handle_event(Button(SDL_JOYBUTTONUP, 7));
    EXPECT_TRUE(Input_Paused()) << "the release toggles nothing";
    handle_event(Button(SDL_JOYBUTTONDOWN, 7));
    EXPECT_FALSE(Input_Paused());

    handle_event(Button(SDL_JOYBUTTONDOWN, 6));
    EXPECT_TRUE(Input_FastForward());
    handle_event(Button(SDL_JOYBUTTONUP, 6));
    EXPECT_FALSE(Input_FastForward());

    // Rewind is held as Backspace is: down starts it, up lets go.
    ASSERT_FALSE(Timeline_Rewinding());
    handle_event(Button(SDL_JOYBUTTONDOWN, 5));
    EXPECT_TRUE(Timeline_Rewinding());
    EXPECT_FALSE(Input_FastForward());
    handle_event(Button(SDL_JOYBUTTONUP, 5));
    EXPECT_FALSE(Timeline_Rewinding());

    handle_event(Button(SDL_JOYBUTTONDOWN, 4));  // joystick 1: not bound there
    EXPECT_FALSE(States_Pending());
    handle_event(Button(SDL_JOYBUTTONDOWN, 4, 1));
    EXPECT_TRUE(States_Pending());
    States_Reset();
}
