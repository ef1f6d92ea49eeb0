// The list of emulated state that a save state holds: blocks by name and size, and pointers
// kept as (memory region, offset) so they can be rebuilt on load.
#pragma once
#include <cstddef>
#include <cstdint>

namespace ombrix {

enum class SnapshotKind : uint8_t {
    Block,    // bytes saved as they are
    Pointer,  // a uint8_t * into one of the known memory regions, saved as (region, offset)
    Memory,   // a block that is also a region pointers may point into (board RAM)
};

struct SnapshotEntry {
    const char *name;
    SnapshotKind kind;
    void *data;     // the block, or the address of the pointer
    uint32_t size;  // bytes of a block or memory; 0 for a pointer
};

// The board's own part of the list. Board_Install clears it; the board's init then adds every
// global it owns, also those the init leaves at their previous value.
constexpr int SNAPSHOT_MAX_BOARD_ENTRIES = 96;
void Snapshot_ClearBoard();
// Adds one entry to the board's part; needs a name that lives for the run (a literal).
void Snapshot_AddBoard(const char *name, SnapshotKind kind, void *data, uint32_t size);
// The board's entries in the order they were added.
int Snapshot_BoardCount();
const SnapshotEntry &Snapshot_BoardEntry(int i);

}  // namespace ombrix
