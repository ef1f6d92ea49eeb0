// The front end's frame, once per vertical blank: battery RAM, events, pause, then pacing.
#include "core/host.h"
#include "core/sram.h"
#include "frontend/frontend.h"
#include "frontend/movies.h"
#include "frontend/speed.h"
#include "frontend/timeline.h"

namespace ombrix {

void (*Frontend_FrameHook)() = nullptr;
bool Frontend_Battery = true;

namespace {

// Saved a while after the game last wrote it, and copied for the quit watchdog, which may have
// to save from its own thread while this one is stuck.
void KeepBattery() {
    if (!Frontend_Battery) return;
    SRAM_AutosaveFrame();
    SRAM_KeepCopy();
}

// Paused: the game waits here at vertical blank, the window keeps answering and showing the
// last picture; no sound frame is made, so the speaker stays silent. A save-state key lets the
// loop go on to the end of this line, where its request is carried out, and the game pauses
// again at the next vertical blank. So does a press of frame advance, for exactly one frame,
// and rewind, for as long as its key is held.
void WaitWhilePaused() {
    while (Input_Paused() && !quit && !States_Pending() && !Movies_Pending() &&
           !Timeline_Rewinding() && !Input_TakeAdvance()) {
        Ombrix_LoadFrame();
        Video_Present();
        SDL_Delay(20);
        poll_event();
    }
}

// As fast as possible shows its frames (one per 1/60 s, see Input_PresentFrame) without
// waiting for the frame clock; every other speed keeps the clock, its ticks closer or further
// apart.
void PaceAndShow() {
    int percent = Speed_Percent();
    if (percent == 0)
        Video_Present();
    else
        Pacing_FrameDone(percent);
}

}  // namespace

void Frontend_Frame() {
    if (Frontend_FrameHook) Frontend_FrameHook();
    KeepBattery();
    poll_event();
    WaitWhilePaused();
    PaceAndShow();
}

}  // namespace ombrix
