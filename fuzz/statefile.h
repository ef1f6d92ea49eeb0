// A save state taken apart into its blocks for editing, and put back together signed anew.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix::fuzz {

struct StateBlock {
    std::string name;
    uint8_t kind = 0;
    std::vector<uint8_t> data;
    int32_t size_skew = 0;  // added to the size written in its framing (a size off by some)
};

struct StateFile {
    uint8_t header[32] = {};
    std::vector<StateBlock> blocks;
    int32_t count_skew = 0;    // added to the block count of the header
    int32_t payload_skew = 0;  // added to the payload size of the header
};

// Takes a state apart; false when its header or framing cannot be read (the blocks must fill
// the payload exactly, as the loader wants).
bool ParseState(const uint8_t *data, size_t size, StateFile &out);

// The state's bytes: the header's count and payload size from the blocks (plus the skews) and
// the payload checksum recomputed, so that a load reaches the checks behind the checksum.
std::vector<uint8_t> WriteState(const StateFile &state);

// Rewrites the checksum of a state's payload in place (the bytes after the 32-byte header).
void Resign(uint8_t *state, size_t size);

// Reads and writes little-endian numbers of 1, 2, 4 or 8 bytes.
uint64_t GetLe(const uint8_t *p, int bytes);
void PutLe(uint8_t *p, int bytes, uint64_t value);

}  // namespace ombrix::fuzz
