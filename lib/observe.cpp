// Observations: greyscale by the usual luma weights, shrunk by averaging whole-pixel boxes.
#include "lib/observe.h"
#include <algorithm>
#include <array>
#include <cstring>
#include "core/palette.h"
#include "lib/host.h"
#include "lib/ombrix.h"

namespace ombrix::lib {

namespace {

// Turns the renderer's host pixels into the bytes an environment observes, and keeps the latest
// few of them in one flat buffer. Push shifts the stack, then Make picks the converter for the
// kind and writes straight into the newest slot. The converters reach a colour through the low
// byte of the pixel and ColourOfPixel; the grey one folds both lookups into a single table.
constexpr int kSide = 84;

// Grey of each host pixel's low byte (ITU-R 601 weights, rounded), through its colour.
std::array<uint8_t, 256> GreyTable() {
    std::array<uint8_t, 256> grey{};
    for (int v = 0; v < 256; ++v) {
        const NesColor &rgb = NesPaletteRGB[ColourOfPixel[v] & 0x3F];
        // The weights add up to 1000 and the 500 rounds to nearest, so white (255, 255, 255) stays
        // 255.
        grey[v] = static_cast<uint8_t>((299 * rgb.r + 587 * rgb.g + 114 * rgb.b + 500) / 1000);
    }
    return grey;
}

// Output pixel i covers source pixels [Edge(i), Edge(i + 1)).
constexpr int Edge(int i, int source) { return i * source / kSide; }

// Rows are summed first (a loop the compiler widens), then each output column adds its
// three or four sums.
void Gray84(const uint16_t *last, const uint16_t *previous, bool pooled, uint8_t *out) {
    // Built on the first call, not at program start: GreyTable reads ColourOfPixel, which another
    // file fills during its own static initialisation, in no guaranteed order.
    static const std::array<uint8_t, 256> grey = GreyTable();
    for (int oy = 0; oy < kSide; ++oy) {
        // Boxes are 2 or 3 rows high: the edges run 0, 2, 5, 8 and end at 240, so each row falls
        // in exactly one box.
        const int y0 = Edge(oy, FRAME_HEIGHT), y1 = Edge(oy + 1, FRAME_HEIGHT);
        // 16 bits are enough: at most 3 rows of 255 make 765.
        uint16_t sums[FRAME_WIDTH] = {};
        for (int y = y0; y < y1; ++y) {
            const uint16_t *a = last + y * FRAME_WIDTH, *b = previous + y * FRAME_WIDTH;
            if (pooled)
                for (int x = 0; x < FRAME_WIDTH; ++x)
                    sums[x] += std::max(grey[a[x] & 0xFF], grey[b[x] & 0xFF]);
            else
                for (int x = 0; x < FRAME_WIDTH; ++x) sums[x] += grey[a[x] & 0xFF];
        }
        for (int ox = 0; ox < kSide; ++ox) {
            const int x0 = Edge(ox, FRAME_WIDTH), x1 = Edge(ox + 1, FRAME_WIDTH);
            unsigned sum = 0;
            for (int x = x0; x < x1; ++x) sum += sums[x];
            // A box holds 6 to 12 pixels. Adding half the count rounds to nearest: a sum of 1000
            // over 9 pixels gives 1004 / 9 = 111.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            *out++ = static_cast<uint8_t>((sum + count / 2) / count);
        }
    }
}

void Rgb(const uint16_t *last, const uint16_t *previous, bool pooled, uint8_t *out) {
    for (size_t i = 0; i < FRAME_PIXELS; ++i, out += 3) {
        const NesColor &a = NesPaletteRGB[ColourOfPixel[last[i] & 0xFF] & 0x3F];
        if (!pooled) {
            out[0] = a.r, out[1] = a.g, out[2] = a.b;
            continue;
        }
        const NesColor &b = NesPaletteRGB[ColourOfPixel[previous[i] & 0xFF] & 0x3F];
        // The maximum is taken per channel, so the result can be a colour of neither frame: (200,
        // 0, 0) and (0, 0, 200) give (200, 0, 200).
        out[0] = std::max(a.r, b.r), out[1] = std::max(a.g, b.g), out[2] = std::max(a.b, b.b);
    }
}

void Index(const uint16_t *last, uint8_t *out) {
    for (size_t i = 0; i < FRAME_PIXELS; ++i) out[i] = ColourOfPixel[last[i] & 0xFF];
}

}  // namespace

ObsKind ParseObsKind(const std::string &name) {
    if (name == "gray84") return ObsKind::Gray84;
    if (name == "rgb") return ObsKind::Rgb;
    if (name == "index") return ObsKind::Index;
    throw Error("Unknown observation '" + name + "': use 'gray84', 'rgb' or 'index'.");
}

Observer::Observer(ObsKind kind, int stack) : kind_(kind), stack_(stack) {
    if (stack < 1) throw Error("The frame stack must hold at least 1 observation.");
    one_ = kind == ObsKind::Gray84 ? size_t{kSide} * kSide
                                   : FRAME_PIXELS * (kind == ObsKind::Rgb ? 3 : 1);
    // No method resizes the buffer later, so a pointer from Data() stays good across Push; only
    // the contents move.
    data_.assign(one_ * static_cast<size_t>(stack), 0);
}

// The product of the dimensions equals Size(): grey with a stack of 4 gives {4, 84, 84}, RGB with
// a stack of 1 gives {240, 256, 3}.
std::vector<size_t> Observer::Shape() const {
    std::vector<size_t> shape;
    if (stack_ > 1) shape.push_back(static_cast<size_t>(stack_));
    if (kind_ == ObsKind::Gray84) {
        shape.insert(shape.end(), {size_t{kSide}, size_t{kSide}});
    } else {
        shape.insert(shape.end(), {size_t{FRAME_HEIGHT}, size_t{FRAME_WIDTH}});
        if (kind_ == ObsKind::Rgb) shape.push_back(3);
    }
    return shape;
}

void Observer::Make(const uint16_t *last, const uint16_t *previous, bool pooled,
                    uint8_t *out) const {
    switch (kind_) {
        case ObsKind::Gray84: Gray84(last, previous, pooled, out); break;
        case ObsKind::Rgb: Rgb(last, previous, pooled, out); break;
        // Colour numbers have no order to take a maximum in: the last frame as it is.
        case ObsKind::Index: Index(last, out); break;
    }
}

void Observer::Push(const uint16_t *last, const uint16_t *previous, bool pooled) {
    uint8_t *newest = data_.data() + one_ * static_cast<size_t>(stack_ - 1);
    // The oldest observation drops off the front. This must precede Make, which overwrites the
    // newest slot; the ranges overlap, hence memmove.
    if (!empty_) std::memmove(data_.data(), data_.data() + one_, one_ * (stack_ - 1));
    Make(last, previous, pooled, newest);
    if (empty_)
        for (int i = 0; i + 1 < stack_; ++i) std::memcpy(data_.data() + one_ * i, newest, one_);
    empty_ = false;
}

}  // namespace ombrix::lib
