// On-screen messages: a status line and a short-lived message, drawn over the presented
// picture on the display surface, never into the emulated frame.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/palette.h"
#include "frontend/frontend.h"

namespace ombrix {

namespace {

constexpr Uint32 kMessageMillis = 2000;
constexpr int kGlyphW = 3, kGlyphH = 5, kZoom = 2;
constexpr int kAdvance = (kGlyphW + 1) * kZoom;
constexpr int kLineH = (kGlyphH + 2) * kZoom;

std::string g_status;
std::string g_message;
Uint32 g_message_until;

struct Glyph {
    char c;
    const char *rows[kGlyphH];
};

// Capitals, digits and the punctuation of file names; lower case is drawn as capitals.
// clang-format off
const Glyph kFont[] = {
    {'A', {"###", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {"###", "#..", "#..", "#..", "###"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {"###", "#..", "#.#", "#.#", "###"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", "###"}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}}, {'P', {"###", "#.#", "###", "#..", "#.."}},
    {'Q', {"###", "#.#", "#.#", "###", "..#"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {"###", "#..", "###", "..#", "###"}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'_', {"...", "...", "...", "...", "###"}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}}, {'(', {".#.", "#..", "#..", "#..", ".#."}},
    {')', {".#.", "..#", "..#", "..#", ".#."}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'\'', {".#.", ".#.", "...", "...", "..."}}, {',', {"...", "...", "...", ".#.", "#.."}},
    {'?', {"###", "..#", ".##", "...", ".#."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
    {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
};
// clang-format on

const Glyph *GlyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph &glyph : kFont)
        if (glyph.c == c) return &glyph;
    return c == ' ' ? nullptr : GlyphOf('?');
}

void Fill(SDL_Surface *surface, int x, int y, int w, int h, Uint32 pixel) {
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(surface, &rect, pixel);
}

// One line of text on a dark box, cut to the picture's width.
void DrawLine(SDL_Surface *surface, const std::string &text, int x, int y, int width) {
    int fits = (width - 2 * kZoom) / kAdvance;
    std::string shown = static_cast<int>(text.size()) > fits ? text.substr(0, fits) : text;
    Uint32 ink = NesPalette[0x30], paper = NesPalette[0x0F];
    Fill(surface, x, y, static_cast<int>(shown.size()) * kAdvance + kZoom, kLineH, paper);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Glyph *glyph = GlyphOf(shown[i]);
        if (!glyph) continue;
        for (int row = 0; row < kGlyphH; ++row)
            for (int col = 0; col < kGlyphW; ++col)
                if (glyph->rows[row][col] == '#')
                    Fill(surface, x + kZoom + static_cast<int>(i) * kAdvance + col * kZoom,
                         y + kZoom + row * kZoom, kZoom, kZoom, ink);
    }
}

}  // namespace

void Overlay_Show(const char *format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_message = text;
    g_message_until = SDL_GetTicks() + kMessageMillis;
}

void Overlay_SetStatus(const char *text) { g_status = text ? text : ""; }

const std::string &Overlay_Status() { return g_status; }

const std::string &Overlay_Message() {
    static const std::string none;
    return SDL_GetTicks() < g_message_until ? g_message : none;
}

void Overlay_Draw(SDL_Surface *surface, int x, int y, int width) {
    if (!surface) return;
    int line = y + kZoom;
    if (!g_status.empty()) {
        DrawLine(surface, g_status, x + kZoom, line, width);
        line += kLineH + kZoom;
    }
    const std::string &message = Overlay_Message();
    if (!message.empty()) DrawLine(surface, message, x + kZoom, line, width);
}

}  // namespace ombrix
