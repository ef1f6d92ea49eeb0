// MD5 digests, for the image checksum that movie files carry.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace ombrix {

// A running MD5 digest: feed bytes with Update, then Finish once for the 16-byte digest.
class Md5 {
public:
    Md5();
    // Adds size bytes at data to the message.
    void Update(const uint8_t *data, size_t size);
    // Pads the message and gives its digest; the object is spent afterwards.
    std::array<uint8_t, 16> Finish();

private:
    void Block(const uint8_t *block);
    uint32_t state_[4];
    uint64_t length_ = 0;  // bytes fed so far
    uint8_t buffer_[64] = {};
    size_t used_ = 0;  // bytes waiting in buffer_
};

}  // namespace ombrix
