// The window's frames in order: the frame number, each frame's input and command, the rewind
// history and its steps back.
#include "frontend/timeline.h"
#include "core/cartridge.h"
#include "core/rewind.h"
#include "frontend/frontend.h"
#include "frontend/movies.h"

namespace ombrix {

namespace {

uint32_t g_frame;     // the next vertical blank
MovieFrame g_input;   // the input of the vertical blank just passed
bool g_after_vblank;  // Timeline_AfterLine has that frame still to keep
uint8_t g_command;    // the player's command for the next frame
bool g_rewind_held;
bool g_replaying;  // on the way to g_target, the frame a rewind step shows
uint32_t g_target;

// A frame's command acts before its buttons reach the game, in both hosts.
void RunCommand(uint8_t command) {
    if (command & MOVIE_POWER)
        Ombrix_PowerCycle();
    else if (command & MOVIE_SOFT_RESET)
        Ombrix_SoftReset();
}

MovieFrame PlayerInput(const uint32_t *pad1, const uint32_t *pad2) {
    MovieFrame input;
    input.pad1 = static_cast<uint8_t>(*pad1);
    input.pad2 = static_cast<uint8_t>(*pad2);
    input.command = g_command;
    g_command = 0;
    return input;
}

// One frame back from `frame`: the snapshot before it loaded, and the frames up to it
// replayed silently, the last one shown. At the history's start the picture stands still (the
// earliest frame is rebuilt again). False when nothing can be rebuilt.
bool StepBack(uint32_t frame) {
    uint32_t target = frame - 1;
    if (frame == 0 || !Rewind_CanRebuild(target)) {
        if (!Rewind_CanRebuild(frame)) return false;
        target = frame;
    }
    int64_t from = Rewind_LoadBefore(target);
    if (from < 0) return false;
    g_frame = static_cast<uint32_t>(from) + 1;
    g_target = target;
    g_replaying = true;
    return true;
}

}  // namespace

uint32_t Timeline_Frame() { return g_frame; }

bool Timeline_Silent() { return g_replaying && g_frame < g_target; }

void Timeline_Input(uint32_t *pad1, uint32_t *pad2) {
    uint32_t frame = g_frame;
    MovieFrame input;
    if (g_replaying) {
        input = Rewind_Input(frame);
    } else if (Movies_PlayInput(frame, input)) {
        // Playback is read-only: the player's reset would otherwise wait for the movie's end.
        if (g_command) Overlay_Show("A movie is playing");
        g_command = 0;
    } else {
        input = PlayerInput(pad1, pad2);
        if (input.command & MOVIE_SOFT_RESET) Overlay_Show("Reset");
    }
    if (!g_replaying) Movies_Record(frame, input);
    RunCommand(input.command);
    *pad1 = input.pad1;
    *pad2 = input.pad2;
    g_input = input;
    g_after_vblank = true;
    g_frame = frame + 1;
}

void Timeline_AfterLine() {
    if (!g_after_vblank) return;
    g_after_vblank = false;
    uint32_t frame = g_frame - 1;
    if (g_replaying) {
        if (frame < g_target) return;
        g_replaying = false;
        // Let go during the step: the status line said "Rewind" until the step was over.
        if (!g_rewind_held) Input_ShowStatus();
    }
    if (g_rewind_held && StepBack(frame)) return;
    Rewind_Record(frame, g_input);
}

void Timeline_SetRewind(bool held) {
    if (held == g_rewind_held) return;
    if (held && Rewind_Seconds() == 0) {
        Overlay_Show("Rewind is off (rewind = 0)");
        return;
    }
    g_rewind_held = held;
    Input_ShowStatus();
}

bool Timeline_Rewinding() { return g_rewind_held || g_replaying; }

void Timeline_RequestCommand(uint8_t command) { g_command |= command; }

void Timeline_StateLoaded(uint32_t frame) {
    Rewind_Clear();
    g_frame = frame;
    g_replaying = false;
    g_after_vblank = false;
}

void Timeline_Reset() {
    g_frame = 0;
    g_command = 0;
    g_rewind_held = g_replaying = g_after_vblank = false;
    Rewind_Clear();
}

}  // namespace ombrix
