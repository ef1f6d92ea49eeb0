// Save states taken apart into blocks and put back together with a fresh checksum.
#include "fuzz/statefile.h"
#include <zlib.h>
#include <cstring>

namespace ombrix::fuzz {

namespace {

// Splits a state into a 32-byte header and its blocks, and joins them again. Each block is a
// length byte, the name, a kind byte, a 4-byte little-endian size and the data. Header offsets 20,
// 24 and 28 hold the block count, payload size and payload CRC; WriteState computes these three
// anew and carries the first 20 bytes through as parsed.
constexpr size_t kHeader = 32;

uint32_t PayloadCrc(const uint8_t *data, size_t size) {
    // States are far below zlib's 32-bit length limit (the loader refuses over 16 MB).
    return static_cast<uint32_t>(crc32(0, data, static_cast<uInt>(size)));
}

}  // namespace

// Starts at the last byte, the most significant: 34 12 gives 0x12, then 0x1234.
uint64_t GetLe(const uint8_t *p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

void PutLe(uint8_t *p, int bytes, uint64_t value) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Neither the stored payload size nor the checksum is compared here. On false, `out` keeps the
// blocks read so far.
bool ParseState(const uint8_t *data, size_t size, StateFile &out) {
    if (size < kHeader) return false;
    std::memcpy(out.header, data, kHeader);
    out.blocks.clear();
    out.count_skew = out.payload_skew = 0;
    uint32_t count = static_cast<uint32_t>(GetLe(data + 20, 4));
    size_t at = kHeader;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 1 > size) return false;
        size_t length = data[at++];
        // The 5 are the kind byte and the 4-byte size that follow the name.
        if (at + length + 5 > size) return false;
        StateBlock b;
        b.name.assign(reinterpret_cast<const char *>(data + at), length);
        at += length;
        b.kind = data[at++];
        size_t bytes = static_cast<size_t>(GetLe(data + at, 4));
        at += 4;
        // `at` is at most `size` here, so the subtraction can't wrap.
        if (bytes > size - at) return false;
        b.data.assign(data + at, data + at + bytes);
        at += bytes;
        out.blocks.push_back(std::move(b));
    }
    return at == size;
}

std::vector<uint8_t> WriteState(const StateFile &state) {
    std::vector<uint8_t> out(state.header, state.header + kHeader);
    for (const StateBlock &b : state.blocks) {
        // A name longer than the length byte can say is cut, as a writer of bytes would.
        size_t length = b.name.size() > 255 ? 255 : b.name.size();
        out.push_back(static_cast<uint8_t>(length));
        out.insert(out.end(), b.name.begin(), b.name.begin() + static_cast<long>(length));
        out.push_back(b.kind);
        uint8_t size[4];
        // Unsigned sums wrap: 3 bytes of data with a skew of -4 are written as 0xFFFFFFFF.
        PutLe(size, 4, static_cast<uint32_t>(b.data.size()) + static_cast<uint32_t>(b.size_skew));
        out.insert(out.end(), size, size + 4);
        out.insert(out.end(), b.data.begin(), b.data.end());
    }
    uint32_t count =
        static_cast<uint32_t>(state.blocks.size()) + static_cast<uint32_t>(state.count_skew);
    uint32_t payload =
        static_cast<uint32_t>(out.size() - kHeader) + static_cast<uint32_t>(state.payload_skew);
    PutLe(out.data() + 20, 4, count);
    PutLe(out.data() + 24, 4, payload);
    Resign(out.data(), out.size());
    return out;
}

void Resign(uint8_t *state, size_t size) {
    // A shorter buffer has no checksum field, and `size - kHeader` would wrap.
    if (size < kHeader) return;
    PutLe(state + 28, 4, PayloadCrc(state + kHeader, size - kHeader));
}

}  // namespace ombrix::fuzz
