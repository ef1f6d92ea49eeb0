// Frame presentation: the finished picture copied to the 8-bit display surface.
#include "core/host.h"
#include "core/state.h"
#include "frontend/frontend.h"

namespace ombrix {

void Ombrix_LoadFrame() {
    if (!Input_PresentFrame()) return;
    // A surface that cannot be locked has no valid pixel pointer: skip this frame's copy.
    if (SDL_LockSurface(screen) == 0) {
        uint8_t *pixels = static_cast<uint8_t *>(screen->pixels);
        for (int y = 0; y < NES_DISP_HEIGHT; ++y) {
            uint8_t *row = pixels + y * screen->pitch;
            const uint16_t *source = WorkFrame + y * NES_DISP_WIDTH;
            for (int x = 0; x < NES_DISP_WIDTH; ++x) row[x] = static_cast<uint8_t>(source[x]);
        }
        SDL_UnlockSurface(screen);
    }
    // Over the copy, so the messages never reach the emulated frame or a screenshot.
    Overlay_Draw(screen, 0, 0, NES_DISP_WIDTH);
    SDL_Flip(screen);
}

}  // namespace ombrix
