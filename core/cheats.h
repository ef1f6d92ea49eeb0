// Game Genie codes: decoding, the patch table and the patched processor reads of $8000-$FFFF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

// One decoded code: reads of address give value, for 8-letter codes only while the cartridge
// itself holds compare there.
struct Cheat {
    uint16_t address = 0;
    uint8_t value = 0;
    uint8_t compare = 0;
    bool has_compare = false;
    std::string code;  // as written, in capitals
    std::string name;  // what the file says after the code, or ""
};

// Bit N set: the 2 KB page $8000 + N * $800 holds an active patch. Zero while no code is
// active (none given, or switched off), so the processor's reads test one word.
extern uint16_t Cheats_Pages;

// Needs a code of 6 or 8 Game Genie letters (any case); true with it decoded into cheat, or
// false with the reason in error.
bool Cheats_Decode(const std::string &code, Cheat &cheat, std::string &error);
// Needs the text of a cheat file and its name for messages; appends its codes to out and one
// message per bad line ("game.cht:3: ...") to problems.
void Cheats_ParseFile(const std::string &text, const std::string &file_name,
                      std::vector<Cheat> &out, std::vector<std::string> &problems);
// Needs an image path; the cheat file beside it (games/mario.nes -> games/mario.cht).
std::string Cheats_FileName(const std::string &image);
// Needs an image path; reads its cheat file if there is one (a regular file of at most 64 KB)
// and appends its codes to out, each problem to problems. False only when a file is there
// but cannot be read (the reason in problems).
bool Cheats_LoadFile(const std::string &image, std::vector<Cheat> &out,
                     std::vector<std::string> &problems);

// Needs the image and the codes given on the command line; makes the active table of both (the
// command line's, then its cheat file's) and returns one message per code or line ignored.
std::vector<std::string> Cheats_Start(const std::string &image,
                                      const std::vector<std::string> &codes);

// Needs decoded codes; makes them the active table (replacing the last one), switched on.
void Cheats_Set(const std::vector<Cheat> &cheats);
// The active table.
const std::vector<Cheat> &Cheats_List();
// Switches the table on or off without forgetting it; true when it is on afterwards.
bool Cheats_Enable(bool on);
bool Cheats_Enabled();

// Needs a processor read of $8000-$FFFF and the byte the cartridge gives there; the byte the
// processor sees with the active codes applied.
uint8_t Cheats_Apply(uint16_t address, uint8_t value);

}  // namespace ombrix
