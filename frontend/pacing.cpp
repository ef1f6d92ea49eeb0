// Pacing by time at the console's frame rate, whenever no audio device sets the speed.
#include <chrono>
#include "frontend/frontend.h"

namespace ombrix {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kFramePeriod{16639267};  // 1 / 60.0988 s
// Further behind than this (a stall, a debugger), and the schedule starts afresh.
constexpr std::chrono::milliseconds kMaxLag{100};

Clock::time_point g_next_frame;
bool g_pacing;

}  // namespace

void Pacing_FrameDone() {
    if (Audio_IsPacing()) {
        g_pacing = false;
        return;
    }
    Clock::time_point now = Clock::now();
    if (!g_pacing || now - g_next_frame > kMaxLag) {
        g_pacing = true;
        g_next_frame = now;
    }
    g_next_frame += kFramePeriod;
    while ((now = Clock::now()) < g_next_frame) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(g_next_frame - now);
        SDL_Delay(static_cast<Uint32>(wait.count() > 0 ? wait.count() : 1));
    }
}

}  // namespace ombrix
