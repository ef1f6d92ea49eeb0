// The list of emulated state that a save state holds: blocks by name and size, and pointers
// kept as (memory region, offset) so they can be rebuilt on load.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/statefields.h"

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
    uint32_t size;  // bytes of a block or memory; for a pointer, the bytes it must have behind
                    // it (0 for a board's pointer: at least one)
};

// The board's own part of the list. Board_Install clears it; the board's init then adds every
// global it owns, also those the init leaves at their previous value.
constexpr int SNAPSHOT_MAX_BOARD_ENTRIES = 96;
void Snapshot_ClearBoard();
// Adds one entry to the board's part; needs a name that lives for the run (a literal).
void Snapshot_AddBoard(const char *name, SnapshotKind kind, void *data, uint32_t size);
// A board's struct with its field table; every field joins the board's part under its own
// name. Needs the struct and table to live for the run.
void Snapshot_AddBoardStruct(const StateStruct &s);
// The structs the board registered, in order.
int Snapshot_BoardStructCount();
const StateStruct &Snapshot_BoardStruct(int i);
// The board's entries in the order they were added.
int Snapshot_BoardCount();
const SnapshotEntry &Snapshot_BoardEntry(int i);

// --- The core's own part: every global of the console, processor, picture and sound unit
// that a running game can change. What is left out is rebuilt after a load (the decoded
// pattern cache, the flag and line tables, the board's hooks), belongs to the image (ROM,
// VROM, the header), is the host's choice (sound off, clipping) or the host's output (the
// frame being drawn, the last frame's samples).

// How a core entry is stored when it is not plain bytes.
enum class SnapshotForm : uint8_t {
    Plain,
    Palette,     // host pixel values, stored as console colours so a state fits any host
    EventQueue,  // only the events recorded so far (cur_event of them)
};

struct SnapshotCoreEntry {
    SnapshotEntry entry;
    SnapshotForm form;
};

// The core's entries: how many, and entry i (0 .. count - 1) in the order files store them.
int Snapshot_CoreCount();
const SnapshotCoreEntry &Snapshot_CoreEntry(int i);

// A memory region that a saved pointer may point into: the core's memories, the constant wave
// tables, and the board's BOARD_MEMORY blocks after them. Needs the image loaded.
struct SnapshotRegion {
    const char *name;
    const uint8_t *base;
    size_t size;
};
// How many regions there are now, and region i (0 .. count - 1); an index past the end gives
// an empty region (null base, size 0).
int Snapshot_RegionCount();
SnapshotRegion Snapshot_Region(int i);

}  // namespace ombrix
