// Screenshots: the presented picture as a PNG beside the image, named game-1.png, game-2.png...
#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/state.h"
#include "frontend/frontend.h"

namespace ombrix {

namespace {

// "dir/game.nes" gives "dir/game"; a name without an extension stays as it is.
std::string Stem(const std::string &image) {
    size_t slash = image.rfind('/');
    size_t dot = image.rfind('.');
    // A dot counts only inside the last path component and not as its first character:
    // "my.games/rom" and "dir/.nes" both come back whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return image;
    return image.substr(0, dot);
}

// The colour a pixel shows on the surface: the picture exactly as the player sees it.
SDL_Color ColourOf(const SDL_Surface *surface, uint8_t pixel) {
    // Without a palette, or for an index beyond its end, the pixel value itself is used as a grey
    // level.
    const SDL_Palette *palette = surface && surface->format ? surface->format->palette : nullptr;
    if (palette && pixel < palette->ncolors) return palette->colors[pixel];
    return SDL_Color{pixel, pixel, pixel, 0};
}

bool WritePng(std::FILE *file, const SDL_Surface *surface, const uint16_t *frame) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so a
    // failure in any later png call ends in this branch. The null tests must come first because
    // png_jmpbuf needs a valid png.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, NES_DISP_WIDTH, NES_DISP_HEIGHT, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of three bytes per pixel, reused for every line of the picture.
    std::vector<png_byte> row(NES_DISP_WIDTH * 3);
    for (int y = 0; y < NES_DISP_HEIGHT; ++y) {
        for (int x = 0; x < NES_DISP_WIDTH; ++x) {
            // Only the low byte of the 16-bit frame entry is used, as the palette index.
            SDL_Color c = ColourOf(surface, static_cast<uint8_t>(frame[y * NES_DISP_WIDTH + x]));
            row[x * 3] = c.r;
            row[x * 3 + 1] = c.g;
            row[x * 3 + 2] = c.b;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string Screenshot_Save(const std::string &image, std::string &error) {
    std::string stem = Stem(image);
    // The search starts at 1 each time, so gaps are filled: with game-1.png and game-3.png
    // present, the next is game-2.png.
    for (int n = 1; n < 100000; ++n) {
        std::string path = stem + "-" + std::to_string(n) + ".png";
        // Never over an earlier screenshot, even one written meanwhile by another program.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        // Errors other than a taken name, such as a directory that cannot be written, end the
        // search at once, since another number would not help.
        if (fd < 0) {
            error = path + ": " + std::strerror(errno);
            return "";
        }
        std::FILE *file = fdopen(fd, "wb");
        bool ok = file && WritePng(file, screen, WorkFrame);
        // fclose comes before ok in the expression so that it runs even after a failed write. Its
        // result matters because buffered data may reach the disk only now. It also closes fd,
        // which needs its own close only when fdopen failed.
        if (file)
            ok = (std::fclose(file) == 0) && ok;
        else
            close(fd);
        if (!ok) {
            // Removes the partial file, which also frees its number for the next try.
            unlink(path.c_str());
            error = path + ": the picture could not be written";
            return "";
        }
        return path;
    }
    error = stem + "-N.png: every number is taken";
    return "";
}

}  // namespace ombrix
