// Rewind history: snapshots every REWIND_INTERVAL frames in a ring, and a ring of inputs.
#include "core/rewind.h"
#include <algorithm>
#include <vector>
#include "core/savestate.h"

namespace ombrix {

namespace {

struct Key {
    uint32_t frame = 0;
    std::vector<uint8_t> data;
};

constexpr size_t kSnapshotSlack = 1024;

// Host-side: past states of the console, not its state.
struct History {
    uint32_t seconds = REWIND_DEFAULT_SECONDS;
    uint32_t depth = REWIND_DEFAULT_SECONDS * REWIND_FRAMES_PER_SECOND;
    // Snapshots, oldest at first, count of them; their buffers are kept when dropped, so a
    // full ring takes no more memory allocations.
    std::vector<Key> keys;
    size_t first = 0, count = 0;
    // Inputs by frame modulo their ring's size; frames after the oldest snapshot up to newest.
    std::vector<MovieFrame> inputs;
    uint32_t newest = 0;
    size_t largest_snapshot = 0;
};
History RewindHistory;
History &H = RewindHistory;

// The one place the history reaches the console's state: the in-memory snapshot pair, which
// needs no checksum and no allocation once a buffer has its size.
bool TakeSnapshot(std::vector<uint8_t> &out) {
    size_t size = Snapshot_MemorySize();
    // A snapshot's size moves a little with the sound events of the frame: a buffer that must
    // grow gets some room, not the doubling of a growing vector.
    if (out.capacity() < size) {
        std::vector<uint8_t> fresh;
        fresh.reserve(size + kSnapshotSlack);
        out.swap(fresh);
    }
    out.resize(size);
    return size > 0 && Snapshot_SaveMemory(out.data(), size);
}
bool PutSnapshot(const std::vector<uint8_t> &in) {
    return Snapshot_LoadMemory(in.data(), in.size());
}

Key &KeyAt(size_t i) { return H.keys[(H.first + i) % H.keys.size()]; }

void Allocate() {
    // Enough snapshots to cover the depth whatever the phase, and inputs from the oldest on.
    // Fresh vectors: a shorter history gives back the memory of a longer one.
    std::vector<Key>(H.depth == 0 ? 0 : H.depth / REWIND_INTERVAL + 2).swap(H.keys);
    std::vector<MovieFrame>(H.depth == 0 ? 0 : H.depth + REWIND_INTERVAL + 1).swap(H.inputs);
    H.largest_snapshot = 0;
    H.first = H.count = 0;
}

// Snapshots taken at `frame` or later belong to a future that is being replaced.
void DropFrom(uint32_t frame) {
    while (H.count > 0 && KeyAt(H.count - 1).frame >= frame) --H.count;
}

// The oldest snapshot goes once the next one alone reaches back the whole depth.
void DropOld() {
    while (H.count > 1 && H.newest - KeyAt(1).frame >= H.depth) {
        H.first = (H.first + 1) % H.keys.size();
        --H.count;
    }
}

bool AddSnapshot(uint32_t frame) {
    if (H.count == H.keys.size()) {
        H.first = (H.first + 1) % H.keys.size();
        --H.count;
    }
    // Each buffer grows to the largest snapshot it held and stays: the ring's memory is what
    // Rewind_MemoryBound states.
    Key &key = KeyAt(H.count);
    if (!TakeSnapshot(key.data)) return false;
    key.frame = frame;
    ++H.count;
    H.largest_snapshot = std::max(H.largest_snapshot, key.data.capacity());
    return true;
}

}  // namespace

void Rewind_Configure(uint32_t seconds) {
    H.seconds = std::min(seconds, REWIND_MAX_SECONDS);
    H.depth = H.seconds * REWIND_FRAMES_PER_SECOND;
    Allocate();
}

uint32_t Rewind_Seconds() { return H.seconds; }

void Rewind_Clear() { H.first = H.count = 0; }

bool Rewind_Empty() { return H.count == 0; }

bool Rewind_Record(uint32_t frame, const MovieFrame &input) {
    if (H.depth == 0) return true;
    if (H.keys.empty()) Allocate();
    // A gap (frames that were never recorded) cannot be replayed across.
    if (H.count > 0 && (frame > H.newest + 1 || frame <= KeyAt(0).frame)) Rewind_Clear();
    DropFrom(frame);
    H.newest = frame;
    H.inputs[frame % H.inputs.size()] = input;
    bool ok = true;
    if (H.count == 0 || frame - KeyAt(H.count - 1).frame >= REWIND_INTERVAL)
        ok = AddSnapshot(frame);
    DropOld();
    return ok;
}

bool Rewind_CanRebuild(uint32_t frame) {
    return H.count > 0 && frame <= H.newest && KeyAt(0).frame < frame;
}

uint32_t Rewind_Earliest() { return H.count > 0 ? KeyAt(0).frame + 1 : 0; }

uint32_t Rewind_Newest() { return H.newest; }

int64_t Rewind_LoadBefore(uint32_t frame) {
    if (!Rewind_CanRebuild(frame)) return -1;
    size_t i = H.count;
    while (i > 0 && KeyAt(i - 1).frame >= frame) --i;
    const Key &key = KeyAt(i - 1);
    if (!PutSnapshot(key.data)) return -1;
    return key.frame;
}

MovieFrame Rewind_Input(uint32_t frame) {
    return H.inputs.empty() ? MovieFrame{} : H.inputs[frame % H.inputs.size()];
}

size_t Rewind_MemoryUsed() {
    size_t bytes = H.inputs.capacity() * sizeof(MovieFrame);
    for (const Key &key : H.keys) bytes += key.data.capacity();
    return bytes;
}

size_t Rewind_MemoryBound() {
    return H.inputs.size() * sizeof(MovieFrame) + H.keys.size() * H.largest_snapshot;
}

}  // namespace ombrix
