// The window program with a frame that never ends, two seconds in: for the quit watchdog's test.
#include <unistd.h>
#include <cstdio>
#include "frontend/frontend.h"

namespace {

// The demo has counted its power-on in battery RAM by then, so the save can be checked.
constexpr int kStallFrame = 120;

void StallForEver() {
    static int frames;
    if (++frames < kStallFrame) return;
    std::fprintf(stderr, "stalled\n");
    for (;;) pause();
}

struct InstallStall {
    InstallStall() { ombrix::Frontend_FrameHook = StallForEver; }
} g_install;

}  // namespace
