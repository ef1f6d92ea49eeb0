// Input bindings: keys, joystick buttons and axes, the system keys, one drain per frame.
#include <gtest/gtest.h>
#include <vector>
#include "core/host.h"
#include "frontend/frontend.h"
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
        dwPad1 = dwPad2 = dwSystem = 0;
        x_joy = y_joy = 0;
        quit = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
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

SDL_Event Button(Uint8 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.jbutton.type = type;
    event.jbutton.button = button;
    return event;
}

SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.type = SDL_JOYAXISMOTION;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    return event;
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

TEST_F(Input, PressAndReleaseWithinOneFrameIsNeverSeen) {
    SDL_Event down = Key(SDL_KEYDOWN, SDLK_x), up = Key(SDL_KEYUP, SDLK_x);
    ASSERT_EQ(SDL_PushEvent(&down), 0);
    ASSERT_EQ(SDL_PushEvent(&up), 0);
    uint32_t pad1 = 0xFF, pad2 = 0xFF, system = 0xFF;
    APU_Mute = 1;  // no audio here: pace by time
    Ombrix_PadState(&pad1, &pad2, &system);
    EXPECT_EQ(pad1, 0u);
    EXPECT_EQ(pad2, 0u);
    EXPECT_EQ(system, 0u);
    APU_Mute = 0;
}

TEST_F(Input, AxisDeadZoneAndCrossings) {
    struct Step {
        Uint8 axis;
        Sint16 value;
        uint32_t pad;
        int8_t x, y;
    };
    const Step steps[] = {
        {0, 3276, 0x00, 0, 0},     // still in the dead zone
        {0, 3277, 0x80, 1, 0},     // Right
        {0, -32768, 0x40, -1, 0},  // straight across to Left
        {0, 32767, 0x80, 1, 0},    // and back to Right
        {0, -3276, 0x00, 0, 0},    // dead zone clears it
        {1, -3277, 0x10, 0, -1},   // Up
        {1, 20000, 0x20, 0, 1},    // Down
        {1, 0, 0x00, 0, 0},
        {2, 32767, 0x00, 0, 0},    // other axes are ignored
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
