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

uint32_t g_seconds = REWIND_DEFAULT_SECONDS;
uint32_t g_depth = REWIND_DEFAULT_SECONDS * REWIND_FRAMES_PER_SECOND;
// Snapshots, oldest at g_first, g_count of them; their buffers are kept when dropped, so a
// full ring takes no more memory allocations.
std::vector<Key> g_keys;
size_t g_first, g_count;
// Inputs by frame modulo their ring's size; frames after the oldest snapshot up to g_newest.
std::vector<MovieFrame> g_inputs;
uint32_t g_newest;
size_t g_largest_snapshot;
std::vector<uint8_t> g_scratch;

// The one place the history reaches the console's state.
bool TakeSnapshot(std::vector<uint8_t> &out) { return Snapshot_Save(out); }
bool PutSnapshot(const std::vector<uint8_t> &in) { return Snapshot_Load(in); }

Key &KeyAt(size_t i) { return g_keys[(g_first + i) % g_keys.size()]; }

void Allocate() {
    // Enough snapshots to cover the depth whatever the phase, and inputs from the oldest on.
    // Fresh vectors: a shorter history gives back the memory of a longer one.
    std::vector<Key>(g_depth == 0 ? 0 : g_depth / REWIND_INTERVAL + 2).swap(g_keys);
    std::vector<MovieFrame>(g_depth == 0 ? 0 : g_depth + REWIND_INTERVAL + 1).swap(g_inputs);
    g_largest_snapshot = 0;
    g_first = g_count = 0;
}

// Snapshots taken at `frame` or later belong to a future that is being replaced.
void DropFrom(uint32_t frame) {
    while (g_count > 0 && KeyAt(g_count - 1).frame >= frame) --g_count;
}

// The oldest snapshot goes once the next one alone reaches back the whole depth.
void DropOld() {
    while (g_count > 1 && g_newest - KeyAt(1).frame >= g_depth) {
        g_first = (g_first + 1) % g_keys.size();
        --g_count;
    }
}

bool AddSnapshot(uint32_t frame) {
    if (g_count == g_keys.size()) {
        g_first = (g_first + 1) % g_keys.size();
        --g_count;
    }
    // Taken into a scratch buffer, then copied into the ring's buffer at its exact size: the
    // ring's memory stays what Rewind_MemoryBound states.
    if (!TakeSnapshot(g_scratch)) return false;
    Key &key = KeyAt(g_count);
    key.data.assign(g_scratch.begin(), g_scratch.end());
    key.frame = frame;
    ++g_count;
    g_largest_snapshot = std::max(g_largest_snapshot, key.data.size());
    return true;
}

}  // namespace

void Rewind_Configure(uint32_t seconds) {
    g_seconds = std::min(seconds, REWIND_MAX_SECONDS);
    g_depth = g_seconds * REWIND_FRAMES_PER_SECOND;
    Allocate();
}

uint32_t Rewind_Seconds() { return g_seconds; }

void Rewind_Clear() { g_first = g_count = 0; }

bool Rewind_Empty() { return g_count == 0; }

bool Rewind_Record(uint32_t frame, const MovieFrame &input) {
    if (g_depth == 0) return true;
    if (g_keys.empty()) Allocate();
    // A gap (frames that were never recorded) cannot be replayed across.
    if (g_count > 0 && (frame > g_newest + 1 || frame <= KeyAt(0).frame)) Rewind_Clear();
    DropFrom(frame);
    g_newest = frame;
    g_inputs[frame % g_inputs.size()] = input;
    bool ok = true;
    if (g_count == 0 || frame - KeyAt(g_count - 1).frame >= REWIND_INTERVAL)
        ok = AddSnapshot(frame);
    DropOld();
    return ok;
}

bool Rewind_CanRebuild(uint32_t frame) {
    return g_count > 0 && frame <= g_newest && KeyAt(0).frame < frame;
}

uint32_t Rewind_Earliest() { return g_count > 0 ? KeyAt(0).frame + 1 : 0; }

uint32_t Rewind_Newest() { return g_newest; }

int64_t Rewind_LoadBefore(uint32_t frame) {
    if (!Rewind_CanRebuild(frame)) return -1;
    size_t i = g_count;
    while (i > 0 && KeyAt(i - 1).frame >= frame) --i;
    const Key &key = KeyAt(i - 1);
    if (!PutSnapshot(key.data)) return -1;
    return key.frame;
}

MovieFrame Rewind_Input(uint32_t frame) {
    return g_inputs.empty() ? MovieFrame{} : g_inputs[frame % g_inputs.size()];
}

size_t Rewind_MemoryUsed() {
    size_t bytes = g_inputs.capacity() * sizeof(MovieFrame);
    for (const Key &key : g_keys) bytes += key.data.capacity();
    return bytes;
}

size_t Rewind_MemoryBound() {
    return g_inputs.size() * sizeof(MovieFrame) + g_keys.size() * g_largest_snapshot;
}

}  // namespace ombrix
