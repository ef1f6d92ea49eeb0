// Input movies in the fm2 text form that tool-assisted runners use: `key value` header lines,
// then one line per frame, `|command|RLDUTSBA|RLDUTSBA||`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

// Commands of a frame, in the movie's command field.
constexpr uint8_t MOVIE_SOFT_RESET = 1;
constexpr uint8_t MOVIE_POWER = 2;

// One frame of a movie: its command and both controllers' buttons, in the console's bit order
// (1 A, 2 B, 4 Select, 8 Start, 16 Up, 32 Down, 64 Left, 128 Right).
struct MovieFrame {
    uint8_t command = 0;
    uint8_t pad1 = 0;
    uint8_t pad2 = 0;
    bool operator==(const MovieFrame &) const = default;
};

struct Movie {
    std::string emu_version = "1";
    uint32_t rerecords = 0;
    std::string rom_filename;
    std::string rom_checksum;  // "base64:" and the base64 of the image's MD5
    std::string guid;
    std::string author;
    // The state the movie starts from, a file beside the movie (empty: power-on).
    std::string start_state;
    std::vector<MovieFrame> frames;
};

// Parses fm2 text (lines ended by "\n" or "\r\n"); false with a message naming the line for
// what this emulator cannot play: another version, a binary input log, a fourscore or PAL
// movie, a port other than a controller, a truncated line, unknown command bits.
bool Movie_Parse(const std::string &text, Movie &movie, std::string &error);

// The fm2 text of a movie: the header in the usual order, then one line per frame.
std::string Movie_Format(const Movie &movie);

// Needs an image loaded: "base64:" and the base64 of the MD5 of its program and pattern ROM.
std::string Movie_RomChecksum();

// A fresh random identifier in the 8-4-4-4-12 hexadecimal form movies carry.
std::string Movie_NewGuid();

// Reads and parses a movie file (a regular file of at most 64 MB); false with a message.
bool Movie_Read(const std::string &path, Movie &movie, std::string &error);

// Writes a movie through a private temporary, so a failed write keeps the old file.
bool Movie_Write(const std::string &path, const Movie &movie, std::string &error);

// The path of the start state named in a movie at movie_path: beside the movie.
std::string Movie_StatePath(const std::string &movie_path, const Movie &movie);

}  // namespace ombrix
