// Game Genie codes: the letters' bit scramble, cheat files and the table the processor reads.
#include "core/cheats.h"
#include <cctype>
#include <cstring>
#include <sstream>
#include "core/safefile.h"

namespace ombrix {

// Codes come from the command line and from a .cht file beside the image, pass through
// Cheats_Decode and end up in one shared list, g_cheats. Cheats_Start gathers both sources and
// installs them with Cheats_Set; a rejected code becomes a message while the others still load.
// Publish condenses the list and the g_enabled switch into the page mask Cheats_Pages, so it has
// to run after either of them changes. A reader tests the mask first and calls Cheats_Apply for a
// marked page.
uint16_t Cheats_Pages;

namespace {

// The device's sixteen letters, in the order of the values they stand for.
constexpr char kLetters[] = "APZLGITYEOXUKSVN";
constexpr size_t kMaxFileBytes = 64 * 1024;

std::vector<Cheat> g_cheats;
bool g_enabled = true;

// The index in kLetters is the value, so A gives 0 and N gives 15. strchr also matches the
// terminating zero, so without the '\0' test a zero byte would count as a letter of value 16.
int LetterValue(char c) {
    const char *at = std::strchr(kLetters, std::toupper(static_cast<unsigned char>(c)));
    return c != '\0' && at ? static_cast<int>(at - kLetters) : -1;
}

// Masking with 15 drops the $8000 bit: $91D9 >> 11 is 18, which becomes bit 2, the page
// $9000-$97FF.
uint16_t PageBit(uint16_t address) { return static_cast<uint16_t>(1u << ((address >> 11) & 15)); }

void Publish() {
    uint16_t pages = 0;
    if (g_enabled)
        for (const Cheat &cheat : g_cheats) pages |= PageBit(cheat.address);
    Cheats_Pages = pages;
}

std::string Trim(const std::string &text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool Cheats_Decode(const std::string &code, Cheat &cheat, std::string &error) {
    if (code.size() != 6 && code.size() != 8) {
        // Quoting at most 16 characters keeps the message short when a long word stands where a
        // code should be.
        error = "a Game Genie code has 6 or 8 letters, \"" + code.substr(0, 16) + "\" has " +
                std::to_string(code.size());
        return false;
    }
    int n[8] = {};
    for (size_t i = 0; i < code.size(); ++i) {
        n[i] = LetterValue(code[i]);
        if (n[i] < 0) {
            error = "\"" + code + "\" holds " +
                    (std::isprint(static_cast<unsigned char>(code[i]))
                         ? std::string("'") + code[i] + "'"
                         : std::string("a control byte")) +
                    ", not one of the letters " + kLetters;
            return false;
        }
    }
    // Each letter is four bits; the device spreads the address, value and compare bytes over
    // them in this fixed order.
    cheat.address =
        static_cast<uint16_t>(0x8000 | ((n[3] & 7) << 12) | ((n[5] & 7) << 8) | ((n[4] & 8) << 8) |
                              ((n[2] & 7) << 4) | ((n[1] & 8) << 4) | (n[4] & 7) | (n[3] & 8));
    bool eight = code.size() == 8;
    // Bit 3 of the value sits in the last letter, whichever that is; in an 8-letter code the sixth
    // letter's bit 3 belongs to compare instead.
    cheat.value = static_cast<uint8_t>(((n[1] & 7) << 4) | ((n[0] & 8) << 4) | (n[0] & 7) |
                                       ((eight ? n[7] : n[5]) & 8));
    cheat.has_compare = eight;
    cheat.compare =
        eight
            ? static_cast<uint8_t>(((n[7] & 7) << 4) | ((n[6] & 8) << 4) | (n[6] & 7) | (n[5] & 8))
            : 0;
    cheat.code.clear();
    for (char c : code)
        cheat.code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return true;
}

void Cheats_ParseFile(const std::string &text, const std::string &file_name,
                      std::vector<Cheat> &out, std::vector<std::string> &problems) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Cutting at '#' comes before trimming, so a line holding just a comment ends up empty and
        // is skipped, yet still counts in the line numbers.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t blank = line.find_first_of(" \t");
        Cheat cheat;
        std::string error;
        if (!Cheats_Decode(line.substr(0, blank), cheat, error)) {
            problems.push_back(file_name + ":" + std::to_string(number) + ": " + error +
                               " (line ignored)");
            continue;
        }
        if (blank != std::string::npos) cheat.name = Trim(line.substr(blank));
        out.push_back(cheat);
    }
}

std::string Cheats_FileName(const std::string &image) {
    size_t slash = image.find_last_of('/');
    size_t dot = image.find_last_of('.');
    // A dot in a folder name is no extension: "games.v1/mario" becomes "games.v1/mario.cht".
    bool dot_in_name = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (dot_in_name ? image.substr(0, dot) : image) + ".cht";
}

bool Cheats_LoadFile(const std::string &image, std::vector<Cheat> &out,
                     std::vector<std::string> &problems) {
    std::string path = Cheats_FileName(image), error;
    std::vector<uint8_t> bytes;
    OpenFailure why = OpenFailure::None;
    if (!Ombrix_ReadRegularFile(path, kMaxFileBytes, bytes, error, &why)) {
        // No cheat file is the usual case, not a problem.
        if (why == OpenFailure::Missing) return true;
        problems.push_back("Can't read the cheat file " + path + " (" + error + ")");
        return false;
    }
    Cheats_ParseFile(std::string(bytes.begin(), bytes.end()), path, out, problems);
    return true;
}

std::vector<std::string> Cheats_Start(const std::string &image,
                                      const std::vector<std::string> &codes) {
    std::vector<Cheat> cheats;
    std::vector<std::string> problems;
    for (const std::string &code : codes) {
        Cheat cheat;
        std::string error;
        if (Cheats_Decode(code, cheat, error))
            cheats.push_back(cheat);
        else
            problems.push_back("--cheat: " + error + " (code ignored)");
    }
    // The file's codes go after the command line's, so at one address a matching command-line code
    // wins in Cheats_Apply. The result can be dropped because a failure has already added its
    // message to problems.
    Cheats_LoadFile(image, cheats, problems);
    Cheats_Set(cheats);
    return problems;
}

void Cheats_Set(const std::vector<Cheat> &cheats) {
    g_cheats = cheats;
    g_enabled = true;
    Publish();
}

const std::vector<Cheat> &Cheats_List() { return g_cheats; }

bool Cheats_Enable(bool on) {
    g_enabled = on;
    Publish();
    return g_enabled;
}

bool Cheats_Enabled() { return g_enabled; }

// The first match in list order wins, and compare is tested against the cartridge's byte, so
// patches never chain. g_enabled isn't consulted here: switching off works through the zeroed
// Cheats_Pages, which the caller must test first.
uint8_t Cheats_Apply(uint16_t address, uint8_t value) {
    for (const Cheat &cheat : g_cheats)
        if (cheat.address == address && (!cheat.has_compare || cheat.compare == value))
            return cheat.value;
    return value;
}

}  // namespace ombrix
