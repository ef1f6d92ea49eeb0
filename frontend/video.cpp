// Frame presentation: the master palette, whole-number scaling, full screen centred, the caption.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "core/host.h"
#include "core/palette.h"
#include "core/state.h"
#include "frontend/frontend.h"
#include "frontend/geometry.h"
#include "frontend/scale.h"

namespace ombrix {

namespace {

// What the command line asked for.
int g_border;
int g_scale = 1;  // of the window
bool g_aspect;
bool g_fullscreen;
int g_desktop_w, g_desktop_h;

// How the picture lands on the current surface: from (g_x0, g_y0), each console pixel g_columns
// surface columns wide and g_rows rows high.
int g_rows = 1;
int g_columns = 1;
int g_x0, g_y0;
SDL_Surface *g_laid_out_for;
bool g_frame_ready;

// A file of presentation times for measurements: per frame, when it was handed to the display
// and when the display driver returned, in seconds on the monotonic clock.
std::FILE *g_present_log;

double Seconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void LayOut(const Geometry &g) {
    g_rows = g.rows;
    g_columns = g.columns;
    g_x0 = g.x0;
    g_y0 = g.y0;
    g_laid_out_for = screen;
}

// Entry 0 (the renderer's blank) and every unused entry black; the master colours from
// PALETTE_FIRST on, so each pixel shows its exact colour.
void LoadPalette() {
    SDL_Color colours[256] = {};
    for (int i = 0; i < 64; ++i) {
        const NesColor &c = NesPaletteRGB[i];
        colours[PALETTE_FIRST + i] = {c.r, c.g, c.b, 0};
    }
    Palette_Init();
    SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colours, 0, 256);
}

bool SetMode(bool fullscreen) {
    // Full screen is the whole screen at its own size, so nothing rescales (and blurs) the
    // picture: the largest whole scale that fits, centred.
    Geometry g = fullscreen ? Geometry_FullScreen(g_desktop_w, g_desktop_h, g_aspect)
                            : Geometry_Window(g_scale, g_border, g_aspect);
    // 8 bits a pixel is the cheapest surface to show through SDL 1.2 over SDL 2: whatever the
    // surface's format, each flip converts it into the layer's own 32-bit texture, clears the
    // window and converts the texture into the window's format. A 32-bit surface in the
    // display's own format saves none of that and reads four bytes a pixel where this reads
    // one (its flips took 5-30% longer); a 1x surface scaled by the layer goes through its
    // slower scaling conversion and could not keep whole-number columns on a full screen.
    Uint32 flags = SDL_DOUBLEBUF | SDL_HWPALETTE | (fullscreen ? SDL_FULLSCREEN : 0);
    SDL_Surface *surface = SDL_SetVideoMode(g.surface_w, g.surface_h, 8, flags);
    if (surface == nullptr) return false;
    screen = surface;
    g_fullscreen = fullscreen;
    LoadPalette();
    LayOut(g);
    // The border strip and the bars around a full-screen picture are black, in both buffers.
    for (int i = 0; i < 2; ++i) {
        SDL_FillRect(screen, nullptr, 0);
        SDL_Flip(screen);
    }
    return true;
}

std::string BaseName(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

bool Video_Open(int border, int scale, bool windowed, bool aspect, const char *image_path) {
    g_border = border;
    g_aspect = aspect;
    // Before the first mode is set, SDL reports the desktop's size.
    const SDL_VideoInfo *info = SDL_GetVideoInfo();
    g_desktop_w = info ? info->current_w : 0;
    g_desktop_h = info ? info->current_h : 0;
    g_scale = scale > 0 ? Geometry_ClampScale(scale, border, aspect, g_desktop_w, g_desktop_h)
                        : Geometry_LargestFit(g_desktop_w * 3 / 4, g_desktop_h * 3 / 4, border,
                                              aspect, 8);
    // The picture is scaled here, so SDL only has to show the surface as it is: through the
    // window system's own framebuffer, not through OpenGL, which on a display without a GPU
    // (software GL) costs three times the CPU and makes each flip take 1-30 ms instead of
    // 0.3. Should anything still rescale the surface, it is to do so without smoothing. The
    // user's own settings of these win.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 0);
    if (!SetMode(!windowed)) {
        g_scale = 1;  // a scale too large for the display: the plain size
        if (!SetMode(!windowed)) return false;
    }
    std::string caption = std::string(VERSION) + " - " + BaseName(image_path);
    SDL_WM_SetCaption(caption.c_str(), VERSION);
    if (const char *log = std::getenv("OMBRIX_PRESENT_LOG")) g_present_log = std::fopen(log, "w");
    return true;
}

void Video_ToggleFullScreen() {
    if (!SetMode(!g_fullscreen)) SetMode(g_fullscreen);
}

void Ombrix_LoadFrame() {
    if (!Input_PresentFrame()) return;
    if (g_laid_out_for != screen) LayOut(Geometry{});  // a surface made elsewhere
    // A surface that cannot be locked has no valid pixel pointer: skip this frame's copy.
    if (SDL_LockSurface(screen) != 0) return;
    uint8_t *pixels = static_cast<uint8_t *>(screen->pixels) + g_x0;
    const size_t width = static_cast<size_t>(NES_DISP_WIDTH) * g_columns;
    for (int y = 0; y < NES_DISP_HEIGHT; ++y) {
        uint8_t *first = pixels + (g_y0 + y * g_rows) * screen->pitch;
        Scale_Row(first, WorkFrame + y * NES_DISP_WIDTH, g_columns);
        for (int r = 1; r < g_rows; ++r) std::memcpy(first + r * screen->pitch, first, width);
    }
    SDL_UnlockSurface(screen);
    // Over the copy, so the messages never reach the emulated frame or a screenshot.
    Overlay_Draw(screen, g_x0, g_y0, static_cast<int>(width), g_rows);
    g_frame_ready = true;
}

void Video_Present() {
    if (!g_frame_ready) return;
    g_frame_ready = false;
    double handed = Seconds();
    SDL_Flip(screen);
    if (g_present_log) std::fprintf(g_present_log, "%.6f %.6f\n", handed, Seconds());
}

}  // namespace ombrix
