// Pacing: a steady frame clock at the console's frame rate; each frame is shown on its tick.
#include <algorithm>
#include <chrono>
#include <thread>
#include "frontend/frontend.h"

namespace ombrix {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kFramePeriod{16639267};  // 1 / 60.0988 s
// Further behind than this (a stall, a debugger), and the schedule starts afresh rather than
// running fast to catch up.
constexpr std::chrono::milliseconds kMaxLag{100};

Clock::time_point g_next_frame;
bool g_started;

}  // namespace

// Sleeps (never spins) until the frame's tick, then shows the frame. The audio ring is kept
// at its depth by resampling, so nothing here waits for the device.
void Pacing_FrameDone(int percent) {
    Clock::time_point now = Clock::now();
    if (!g_started || now - g_next_frame > kMaxLag) {
        g_started = true;
        g_next_frame = now;
    }
    g_next_frame += kFramePeriod * 100 / std::max(percent, 1);
    std::this_thread::sleep_until(g_next_frame);
    Video_Present();
}

}  // namespace ombrix
