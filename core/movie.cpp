// Reading and writing fm2 movies, and the checksum that ties one to its image.
#include "core/movie.h"
#include <cstdio>
#include <random>
#include <sstream>
#include "core/md5.h"
#include "core/safefile.h"
#include "core/state.h"

namespace ombrix {

namespace {

// Movie text is turned into a Movie and back, line by line. Movie_Read loads a file and hands it
// to Movie_Parse, which sends header lines to ParseHeader and input lines to ParseFrame;
// Movie_Write does the reverse through Movie_Format. The header must come first and be complete,
// because its port lines decide how the input lines are checked. Parsing stops at the first fault
// with a message that, where a line is to blame, gives its number. Movie_RomChecksum and
// Movie_NewGuid supply values for the header's identifying fields.
constexpr size_t kMaxMovieBytes = size_t{64} << 20;

// The controller field's characters, left to right, and the bit each stands for.
const char kButtonLetters[8] = {'R', 'L', 'D', 'U', 'T', 'S', 'B', 'A'};
// The leftmost column is the highest bit: column 0 (R) is bit 7, or 128, and column 7 (A) is bit
// 0, or 1. Parsing and formatting both go through this, so they can't disagree on the order.
constexpr int ButtonBitAt(int column) { return 7 - column; }

// Three bytes become four characters, with '=' filling a short last group. A 16-byte digest leaves
// one byte over, so it gives 24 characters ending in "==".
std::string Base64(const uint8_t *data, size_t size) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        uint32_t chunk = data[i] << 16;
        if (i + 1 < size) chunk |= data[i + 1] << 8;
        if (i + 2 < size) chunk |= data[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

std::string LineError(int number, const std::string &what) {
    return "line " + std::to_string(number) + ": " + what;
}

// A controller field: 8 characters, a space or '.' released, anything else pressed.
bool ParsePad(const std::string &field, uint8_t &buttons) {
    if (field.size() != 8) return false;
    buttons = 0;
    for (int column = 0; column < 8; ++column)
        if (field[column] != ' ' && field[column] != '.')
            buttons |= static_cast<uint8_t>(1u << ButtonBitAt(column));
    return true;
}

// Plain decimal digits, at most 9 of them (any command or count of ours fits).
bool ParseNumber(const std::string &text, uint32_t &value) {
    // Nine digits reach at most 999999999, which fits in 32 bits, and the digit check leaves
    // std::stoul nothing to throw on. Signs and spaces are refused too.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// Which ports hold a controller (true) or nothing; the header says, before the input lines.
struct Ports {
    // Both start as true, so a movie without port lines must have two full controller fields on
    // its input lines.
    bool pad[2] = {true, true};
};

// Needs a line that starts with '|', as Movie_Parse ensures. "|0|R.......|........||" splits into
// "0", the two controller fields and an empty fourth one.
bool ParseFrame(const std::string &line, const Ports &ports, MovieFrame &frame, int number,
                std::string &error) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line.substr(1));
    while (std::getline(in, field, '|')) fields.push_back(field);
    // The command, both controller fields and the expansion port's (empty) field.
    if (line.back() != '|' || fields.size() < 4) {
        error = LineError(number, "truncated input line");
        return false;
    }
    uint32_t command = 0;
    if (!ParseNumber(fields[0], command)) {
        error = LineError(number, "bad command field '" + fields[0] + "'");
        return false;
    }
    // Command 3, reset and power together, passes; 4 is refused. What passes is at most 3, so the
    // narrowing cast below loses nothing.
    if (command & ~uint32_t{MOVIE_SOFT_RESET | MOVIE_POWER}) {
        error = LineError(number, "unknown command bits in " + std::to_string(command) +
                                      " (only 1, soft reset, and 2, power, are known)");
        return false;
    }
    frame.command = static_cast<uint8_t>(command);
    uint8_t *pads[2] = {&frame.pad1, &frame.pad2};
    for (int p = 0; p < 2; ++p) {
        const std::string &text = fields[1 + p];
        *pads[p] = 0;
        // A port with a controller needs exactly 8 characters, while an empty port needs an empty
        // field and keeps its buttons at 0.
        if (ports.pad[p] ? !ParsePad(text, *pads[p]) : !text.empty()) {
            error = LineError(number, "truncated input line");
            return false;
        }
    }
    return true;
}

// One `key value` header line; false when the movie is one this emulator cannot play.
bool ParseHeader(const std::string &key, const std::string &value, Movie &movie, Ports &ports,
                 int number, std::string &error) {
    uint32_t n = 0;
    // Stores the message and returns false, so a case can refuse its value in a single return
    // statement.
    auto refuse = [&](const std::string &what) {
        error = LineError(number, what);
        return false;
    };
    if (key == "version") {
        if (value != "3") return refuse("movie version " + value + " (only version 3 is read)");
    } else if (key == "binary") {
        if (value != "0" && value != "false")
            return refuse("a binary input log; save the movie as text");
    } else if (key == "fourscore") {
        if (value != "0" && value != "false")
            return refuse("a fourscore movie; only two controllers are emulated");
    } else if (key == "palFlag") {
        if (value != "0" && value != "false")
            return refuse("a PAL movie; the console emulated here is NTSC");
    } else if (key == "port0" || key == "port1") {
        if (value != "0" && value != "1")
            return refuse(key + " " + value + ": only controllers (1) or nothing (0) are emulated");
        // The comparison serves as the index: false picks port 0, true picks port 1.
        ports.pad[key == "port1"] = value == "1";
    } else if (key == "port2") {
        if (value != "0") return refuse("an expansion-port device; none is emulated");
    } else if (key == "rerecordCount") {
        if (!ParseNumber(value, n)) return refuse("bad rerecordCount '" + value + "'");
        movie.rerecords = n;
    } else if (key == "emuVersion") {
        movie.emu_version = value;
    } else if (key == "romFilename") {
        movie.rom_filename = value;
    } else if (key == "romChecksum") {
        movie.rom_checksum = value;
    } else if (key == "guid") {
        movie.guid = value;
    } else if (key == "comment") {
        // rfind with position 0 tests for a prefix. Other comments are dropped, so formatting a
        // parsed movie doesn't bring them back.
        if (value.rfind("author ", 0) == 0) movie.author = value.substr(7);
    } else if (key == "ombrixState") {
        // Only a plain file name beside the movie: a path could reach anywhere.
        if (value.empty() || value.find('/') != std::string::npos || value[0] == '.')
            return refuse("bad start state name '" + value + "'");
        movie.start_state = value;
    }
    // Other keys (subtitles, microphone, ...) change nothing here.
    return true;
}

}  // namespace

// The movie is cleared first and filled along the way, so after a failure it may hold part of the
// text and shouldn't be used.
bool Movie_Parse(const std::string &text, Movie &movie, std::string &error) {
    movie = Movie{};
    Ports ports;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool versioned = false;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are skipped after being counted, so messages keep the line numbers an editor
        // shows.
        if (line.empty()) continue;
        if (line[0] == '|') {
            if (!versioned) {
                error = LineError(number, "input before the header's version line");
                return false;
            }
            MovieFrame frame;
            if (!ParseFrame(line, ports, frame, number, error)) return false;
            movie.frames.push_back(frame);
            continue;
        }
        // Frames already read were checked against the ports known at that point, so a later port
        // line could contradict them.
        if (!movie.frames.empty()) {
            error = LineError(number, "a header line among the input lines");
            return false;
        }
        // Just the first space separates key from value, so a romFilename may itself contain
        // spaces. A key without a space gets an empty value.
        size_t space = line.find(' ');
        std::string key = line.substr(0, space);
        std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (!versioned && key != "version") {
            error = LineError(number, "the first line must be 'version 3'");
            return false;
        }
        if (!ParseHeader(key, value, movie, ports, number, error)) return false;
        versioned = true;
    }
    // Reached with versioned still false just when the text has no line but blank ones, since any
    // other first line has either set it or returned an error.
    if (!versioned) {
        error = "not an fm2 movie (no 'version 3' line)";
        return false;
    }
    return true;
}

// Both ports are written as controllers whatever the parsed movie declared; that fits the lines
// below, which give each pad a full 8-character field.
std::string Movie_Format(const Movie &movie) {
    std::string out = "version 3\nemuVersion " + movie.emu_version + "\nrerecordCount " +
                      std::to_string(movie.rerecords) + "\npalFlag 0\nromFilename " +
                      movie.rom_filename + "\nromChecksum " + movie.rom_checksum + "\nguid " +
                      movie.guid + "\nfourscore 0\nport0 1\nport1 1\nport2 0\n";
    if (!movie.author.empty()) out += "comment author " + movie.author + "\n";
    if (!movie.start_state.empty()) out += "ombrixState " + movie.start_state + "\n";
    // A frame with a one-digit command takes 23 characters including its newline, so 24 per frame
    // avoids repeated regrowth on long movies.
    out.reserve(out.size() + movie.frames.size() * 24);
    for (const MovieFrame &f : movie.frames) {
        out += '|';
        out += std::to_string(f.command);
        for (uint8_t pad : {f.pad1, f.pad2}) {
            out += '|';
            // Buttons 0x81, Right and A, come out as "R......A".
            for (int column = 0; column < 8; ++column)
                out += (pad >> ButtonBitAt(column)) & 1 ? kButtonLetters[column] : '.';
        }
        out += "||\n";
    }
    return out;
}

// Program ROM is hashed before pattern ROM, and swapping them would change the digest. With 2
// program banks and 1 pattern bank it covers 32768 + 8192 bytes; an absent ROM adds nothing.
std::string Movie_RomChecksum() {
    Md5 md5;
    if (ROM) md5.Update(ROM, ROM_Size16K * size_t{0x4000});
    if (VROM) md5.Update(VROM, VROM_Size8K * size_t{0x2000});
    std::array<uint8_t, 16> digest = md5.Finish();
    return "base64:" + Base64(digest.data(), digest.size());
}

std::string Movie_NewGuid() {
    std::random_device random;
    char text[40];
    // Four 32-bit draws give 32 hexadecimal digits; b and c are split across the hyphens. With 4
    // hyphens and the terminator that is 37 bytes, within the 40 of text.
    uint32_t a = random(), b = random(), c = random(), d = random();
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%04X%08X", a, b >> 16, b & 0xFFFF,
                  c >> 16, c & 0xFFFF, d);
    return text;
}

bool Movie_Read(const std::string &path, Movie &movie, std::string &error) {
    std::vector<uint8_t> bytes;
    // If the file can't be read, the caller's movie stays as it was; once parsing starts, its old
    // content is gone.
    if (!Ombrix_ReadRegularFile(path, kMaxMovieBytes, bytes, error)) return false;
    return Movie_Parse(std::string(bytes.begin(), bytes.end()), movie, error);
}

bool Movie_Write(const std::string &path, const Movie &movie, std::string &error) {
    std::string text = Movie_Format(movie);
    return Ombrix_ReplaceFile(path, reinterpret_cast<const uint8_t *>(text.data()), text.size(),
                              error);
}

// The name is appended as it stands, relying on ParseHeader having refused a '/' or a leading '.'.
// Test start_state for empty first, since then the result is just the folder: "runs/a.fm2" gives
// "runs/".
std::string Movie_StatePath(const std::string &movie_path, const Movie &movie) {
    size_t slash = movie_path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : movie_path.substr(0, slash + 1);
    return folder + movie.start_state;
}

}  // namespace ombrix
