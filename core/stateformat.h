// The parts of the state format that the readers of both versions share: the block framing,
// the pointers' regions, and the copies a load checks before anything changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "core/snapshot.h"
#include "core/statefields.h"
#include "sound/apu.h"

namespace ombrix::state_format {

constexpr uint32_t kNullRegion = 0xFFFFFFFFu;
constexpr size_t kEventBytes = 8;
constexpr size_t kHeaderSize = 32;

// A block's kind byte. The first three are SnapshotKind's, as version 1 wrote them.
constexpr uint8_t kKindBlock = 0;
constexpr uint8_t kKindPointer = 1;
constexpr uint8_t kKindMemory = 2;
constexpr uint8_t kKindStruct = 3;
constexpr uint8_t kKindEvents = 4;
constexpr uint8_t kKindRegions = 5;

// The name a file gives the sound unit's recorded writes.
constexpr std::string_view kEventsName = "ApuEventQueue";

struct Block {
    std::string_view name;
    uint8_t kind;
    const uint8_t *data;
    uint32_t size;
};

inline uint32_t GetU32(const uint8_t *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The blocks of a payload; false when they do not fill it exactly.
bool ParseBlocks(const uint8_t *p, size_t size, uint32_t count, std::vector<Block> &blocks);
// The block of that name, or null.
const Block *FindBlock(const std::vector<Block> &blocks, std::string_view name);
// The block named twice, or null.
const Block *TwiceNamed(const std::vector<Block> &blocks);

// A palette entry from its console colour form.
uint16_t PaletteFromConsole(uint16_t stored);

// The message of the last save or load; SetMessage formats it with up to two texts.
void SetMessage(const char *format, std::string_view a, std::string_view b = "");
const std::string &Message();

// What a load puts in place once every check has passed: a copy of each struct of the list
// (core, then board), of each board block and of the event queue, holding the values to load
// (pointers decoded to addresses).
struct Candidates {
    int struct_count = 0;
    const StateStruct *structs[16] = {};
    std::vector<uint8_t> copies[16];
    std::vector<uint8_t> blocks[SNAPSHOT_MAX_BOARD_ENTRIES];
    int32_t event_count = 0;
    ApuEvent events[APU_EVENT_MAX];
};
Candidates &TheCandidates();
// Sizes the copies for the list now in force; with from_live, fills them with the values now
// in force.
void StartCandidates(bool from_live);
// The copy of the struct of that name, or null.
uint8_t *CandidateOf(std::string_view name, const StateStruct **s = nullptr);
// Decodes a saved pointer into *out; region is in the current numbering. False when it names
// no region or its extent (the bytes it must reach; 0: it may be null) runs past the region.
bool DecodePointer(uint32_t region, uint32_t offset, int64_t extent, const uint8_t **out);
// The first field of a copy outside its range or its struct's rule, or null.
const char *CandidatesOutside();
// Puts every copy in place and rebuilds what is derived from the state (the decoded
// pattern cache).
void CommitCandidates();

// Reads the blocks of a version-1 file (one block per global, by the globals' names) into the
// candidates and puts them in place; false, with a message and the console as it was, when
// they do not fit. path names the state in messages.
bool LoadVersion1(const std::vector<Block> &blocks, const std::string &path);

}  // namespace ombrix::state_format
