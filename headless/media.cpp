// Writing the headless host's outputs: frames as PNG, sound as WAV.
#include <png.h>
#include <cstdio>
#include <vector>
#include "core/palette.h"
#include "headless/host.h"

namespace ombrix {

// Saves what the headless host produced. The picture goes out row by row through libpng, with each
// palette number turned into RGB on the way; the sound is assembled as a complete WAV image in
// memory and written in one call. Both writers return false when the file can't be opened, written
// or closed.
bool Headless_WritePng(const std::string &path, const uint16_t *frame) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a write that fails further down
    // also ends here, with the file closed.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, 256, 240, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(256 * 3);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint16_t colour = frame[y * 256 + x];
            // The palette is indexed by 0-63 only; a larger value, such as 64, becomes black.
            NesColor c = colour < 64 ? NesPaletteRGB[colour] : NesColor{0, 0, 0};
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Lowest byte first: 44100 is 0xAC44, so four bytes give 44 AC 00 00.
static void PutLE(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Headless_WriteWav(const std::string &path, const std::vector<uint8_t> &samples) {
    const uint32_t rate = 44100;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // 36 bytes follow this field before the samples: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header.
    PutLE(out, 36 + static_cast<uint32_t>(samples.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);    // format chunk size
    PutLE(out, 1, 2);     // PCM
    PutLE(out, 1, 2);     // mono
    PutLE(out, rate, 4);  // samples per second
    PutLE(out, rate, 4);  // bytes per second
    PutLE(out, 1, 2);     // block alignment
    PutLE(out, 8, 2);     // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, static_cast<uint32_t>(samples.size()), 4);
    out.insert(out.end(), samples.begin(), samples.end());

    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Closing comes first in the expression, so it happens even after a short write.
    return (std::fclose(file) == 0) && ok;
}

}  // namespace ombrix
