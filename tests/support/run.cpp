// Running an image in the headless host (kept apart: tests of the SDL front end have no such host).
#include "core/cartridge.h"
#include "core/loop.h"
#include "headless/host.h"
#include "tests/support/support.h"

namespace ombrix::test {

bool RunImage(const std::string &path, uint32_t frames) { return RunImage(path, frames, {}); }

bool RunImage(const std::string &path, uint32_t frames,
              const std::vector<Headless_InputStep> &input) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = frames;
    Headless.input = input;
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Main();
    return true;
}

}  // namespace ombrix::test
