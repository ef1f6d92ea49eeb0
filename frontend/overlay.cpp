// On-screen messages: a status line and a short-lived message, drawn over the presented
// picture on the display surface, never into the emulated frame.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/palette.h"
#include "frontend/frontend.h"
#include "frontend/keys.h"

namespace ombrix {

namespace {

constexpr Uint32 kMessageMillis = 2000;
// Each row string in kFont must match these sizes, since DrawLine indexes rows by them without
// checking lengths.
constexpr int kGlyphW = 3, kGlyphH = 5;

// Screen pixels per font pixel: the picture's own scale (2 at least), so a message keeps its
// size against the picture on a large screen instead of shrinking to a line of 10 pixels.
int g_zoom = 2;
// One blank font pixel follows each glyph, so at zoom 2 characters start 8 surface pixels apart.
int Advance() { return (kGlyphW + 1) * g_zoom; }
// One blank font pixel above and one below the glyph: 14 surface pixels at zoom 2.
int LineHeight() { return (kGlyphH + 2) * g_zoom; }

// Stays on screen until replaced or emptied, unlike the message, which runs out by time.
std::string g_status;
std::string g_message;
// SDL_GetTicks time in milliseconds at which the message stops showing; 0 at the start, so nothing
// shows before the first one.
Uint32 g_message_until;
bool g_help;

// One character's picture, top row first: '#' is drawn in ink, and anything else leaves the paper
// showing.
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
    {'=', {"...", "###", "...", "###", "..."}}, {'#', {"#.#", "###", "#.#", "###", "#.#"}},
    {'*', {"#.#", ".#.", "#.#", "...", "..."}}, {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
    {'<', {"..#", ".#.", "#..", ".#.", "..#"}}, {';', {"...", ".#.", "...", ".#.", "#.."}},
    {'[', {"##.", "#..", "#..", "#..", "##."}}, {']', {".##", "..#", "..#", "..#", ".##"}},
    {'&', {".#.", "#.#", ".#.", "#.#", ".##"}}, {'%', {"#.#", "..#", ".#.", "#..", "#.#"}},
    {'\\', {"#..", "#..", ".#.", "..#", "..#"}},
};
// clang-format on

const Glyph *GlyphOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Glyph &glyph : kFont)
        if (glyph.c == c) return &glyph;
    // Null means a blank cell and is kept for the space. Other characters without a glyph fall
    // back to '?', which must stay in kFont or this call would recurse without end.
    return c == ' ' ? nullptr : GlyphOf('?');
}

void Fill(SDL_Surface *surface, int x, int y, int w, int h, Uint32 pixel) {
    // SDL 1.2 rectangles hold 16-bit fields, hence the casts. SDL_FillRect may write the clipped
    // area back into the rectangle, so each call builds its own.
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(surface, &rect, pixel);
}

// One line of text on a dark box, cut to the picture's width.
void DrawLine(SDL_Surface *surface, const std::string &text, int x, int y, int width,
              int paper_colour = 0x0F) {
    const int zoom = g_zoom, advance = Advance();
    // The two zooms held back are the caller's indent and the box's left margin, so a box begun
    // one zoom inside the picture still ends within it. For width 512 at zoom 2, (512 - 4) / 8
    // gives 63 characters.
    int fits = (width - 2 * zoom) / advance;
    std::string shown = static_cast<int>(text.size()) > fits ? text.substr(0, fits) : text;
    Uint32 ink = NesPalette[0x30], paper = NesPalette[paper_colour];
    // The box is filled before the glyphs, which draw only their ink. The extra zoom is the left
    // margin; the last glyph's own gap serves as the right one, so 5 characters at zoom 2 take 42
    // pixels.
    Fill(surface, x, y, static_cast<int>(shown.size()) * advance + zoom, LineHeight(), paper);
    for (size_t i = 0; i < shown.size(); ++i) {
        const Glyph *glyph = GlyphOf(shown[i]);
        if (!glyph) continue;
        for (int row = 0; row < kGlyphH; ++row)
            for (int col = 0; col < kGlyphW; ++col)
                if (glyph->rows[row][col] == '#')
                    Fill(surface, x + zoom + static_cast<int>(i) * advance + col * zoom,
                         y + zoom + row * zoom, zoom, zoom, ink);
    }
}

// The key table, one key a line: its label, then what it does up to the first comma, colon or
// semicolon (the whole text is in --help), without README's `code` marks.
void DrawHelp(SDL_Surface *surface, int x, int y, int width) {
    for (int i = 0; i < Keys_Count(); ++i) {
        const FrontendKey &row = Keys_Table()[i];
        std::string does;
        // The test for the terminator comes first because strchr also finds the 0 that ends its
        // own string.
        for (const char *c = row.does; *c && !std::strchr(":;,", *c); ++c)
            if (*c != '`') does += *c;
        // Cutting at a comma may lose a closing bracket: "a (b, c)" is cut to "a (b" and becomes
        // "a (b)".
        if (std::count(does.begin(), does.end(), '(') > std::count(does.begin(), does.end(), ')'))
            does += ')';
        std::string label = row.label;
        // Pads to 12 characters so the descriptions line up; a label of 12 or more still gets one
        // space after it.
        label.resize(std::max<size_t>(label.size() + 1, 12), ' ');
        DrawLine(surface, label + does, x, y, width);
        y += LineHeight();
    }
}

}  // namespace

namespace {

// Shared by both variadic functions, since "..." can't be passed on but a va_list can. Text beyond
// 255 characters is cut by vsnprintf, and a new message replaces the current one at once, with no
// queue.
void ShowFor(Uint32 millis, const char *format, va_list args) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    g_message = text;
    g_message_until = SDL_GetTicks() + millis;
}

}  // namespace

// The format follows printf, so a literal percent sign is doubled, as in "Speed 100%%".
void Overlay_Show(const char *format, ...) {
    va_list args;
    va_start(args, format);
    ShowFor(kMessageMillis, format, args);
    va_end(args);
}

void Overlay_ShowFor(Uint32 millis, const char *format, ...) {
    va_list args;
    va_start(args, format);
    ShowFor(millis, format, args);
    va_end(args);
}

// Draws one line at the caller's own zoom, which may be 1 here, and returns its height so that the
// caller can place the next line below. The mask keeps the paper within 64 palette entries: 0x4F
// becomes 0x0F. The zoom stays set afterwards, but Overlay_Draw chooses its own each time.
int Overlay_DrawText(SDL_Surface *surface, const std::string &text, int x, int y, int width,
                     int zoom, int paper) {
    g_zoom = std::max(1, zoom);
    DrawLine(surface, text, x, y, width, paper & 0x3F);
    return LineHeight();
}

void Overlay_ToggleHelp() { g_help = !g_help; }
bool Overlay_HelpShown() { return g_help; }

// Null clears the status, as an empty text does; a std::string can't be assigned from null.
void Overlay_SetStatus(const char *text) { g_status = text ? text : ""; }

const std::string &Overlay_Status() { return g_status; }

// Expiry is only a comparison with the clock: g_message keeps its old text, and an empty string is
// returned in its place. That string is static because the result is a reference.
const std::string &Overlay_Message() {
    static const std::string none;
    return SDL_GetTicks() < g_message_until ? g_message : none;
}

// Stacks the status, the message and the help downwards from the picture's corner; an absent one
// takes no room. At scale 3 the status starts at y + 3 and the message at y + 27 (3 + 21 + 3), or
// at y + 3 without a status.
void Overlay_Draw(SDL_Surface *surface, int x, int y, int width, int scale) {
    if (!surface) return;
    g_zoom = std::max(2, scale);
    int line = y + g_zoom;
    if (!g_status.empty()) {
        DrawLine(surface, g_status, x + g_zoom, line, width);
        line += LineHeight() + g_zoom;
    }
    // Asked once, so the test and the drawing agree even if the time runs out between them.
    const std::string &message = Overlay_Message();
    if (!message.empty()) {
        DrawLine(surface, message, x + g_zoom, line, width);
        line += LineHeight() + g_zoom;
    }
    if (g_help) DrawHelp(surface, x + g_zoom, line, width);
}

}  // namespace ombrix
