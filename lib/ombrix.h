// The library interface for programs: open an image, run frames with both controllers, read
// the picture, the sound and the memories, take and restore snapshots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ombrix::lib {

// Every refusal of the library, with the same message the hosts print.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int FRAME_WIDTH = 256;
constexpr int FRAME_HEIGHT = 240;
constexpr size_t FRAME_PIXELS = size_t{FRAME_WIDTH} * FRAME_HEIGHT;
// The colour number of a pixel the renderer left blank: the console's black.
constexpr uint8_t FRAME_BLANK = 0x0F;

// A memory of the console that programs may read and write in place.
struct View {
    uint8_t *data;
    size_t size;
};

// The console of this process. Its state is the core's, which is global: while one Console is
// open, opening another throws. Not for use from two threads at once.
class Console {
public:
    // Opens an image file (or, from_bytes, the image in `image`); throws Error with the reason.
    explicit Console(const std::string &path);
    Console(const uint8_t *image, size_t size);
    ~Console();
    Console(const Console &) = delete;
    Console &operator=(const Console &) = delete;

    // Ends the console; later calls throw. Closing twice is allowed.
    void Close();
    bool IsOpen() const { return open_; }

    // Runs `frames` frames with these buttons held (bit 0 A, 1 B, 2 Select, 3 Start, 4 Up,
    // 5 Down, 6 Left, 7 Right); of them, only the last `drawn` frames are drawn, which changes
    // nothing in the emulation. A frame ends where the console starts its vertical blank.
    void Run(int frames, uint8_t pad1, uint8_t pad2, int drawn = 1);
    // The reset button (work and cartridge RAM kept) and a power cycle (the state the image
    // opened in). Both keep the frame and lag counts.
    void SoftReset();
    void Power();

    // The last drawn frame as 256 x 240 colour numbers (0-63), row by row.
    const uint8_t *Frame() const;
    // The drawn frame before it (the same as Frame() when only one has been drawn).
    const uint8_t *PreviousFrame() const;
    // The same two frames as the renderer's host pixel values: the colour number is the low
    // byte's ColourOfPixel (the environment's observations read these directly).
    const uint16_t *RawFrame() const;
    const uint16_t *RawPreviousFrame() const;
    // The last drawn frame as RGB into out (256 x 240 x 3 bytes).
    void FrameRgb(uint8_t *out) const;

    // Sound: off by default (the game runs the same, faster). When on, Samples() holds the
    // last Run's samples: unsigned 8-bit mono at 44100 Hz as the mixer makes them.
    void SetSound(bool on);
    bool Sound() const;
    const std::vector<uint8_t> &Samples() const;

    // Work RAM (2 KB), cartridge RAM (8 KB), picture memory (16 KB), sprite memory (256 bytes).
    View Ram();
    View Sram();
    View Vram();
    View Oam();

    // Frames run since the image was opened, and those in which the game read no controller.
    uint64_t FrameCount() const;
    uint64_t LagFrames() const;

    // Bytes a snapshot takes now.
    size_t SnapshotSize();
    // Writes the console's state into out; returns its size. Throws when capacity is short.
    size_t Snapshot(uint8_t *out, size_t capacity);
    // Restores a snapshot of this image; throws, leaving the console untouched, when the data
    // is not one.
    void Restore(const uint8_t *data, size_t size);
    // A state file written by the hosts (F5, --save-state), for this image.
    void LoadStateFile(const std::string &path);
    // Writes the console's state as a save-state file (the window's F5 form); throws Error.
    void SaveStateFile(const std::string &path);

private:
    void Start();
    void Need() const;
    bool open_ = false;
    std::vector<uint8_t> power_state_;
};

}  // namespace ombrix::lib
