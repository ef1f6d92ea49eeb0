// The list of emulated state that a save state holds: each unit's struct with its field table,
// the board's structs and blocks, and the memory regions that saved pointers are kept against.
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

// One piece of the board's state as the tests and tools look through it: a field of one of its
// structs, or a block of its own.
struct SnapshotEntry {
    const char *name;
    SnapshotKind kind;
    void *data;     // the block, or the address of the pointer
    uint32_t size;  // bytes of a block or memory; for a pointer, the bytes it must have behind
                    // it (0 for a board's pointer: it may be null, else at least one)
};

// --- The board's part. Board_Install clears it; the board's init then registers its structs
// (BOARD_STRUCT), also the fields the init leaves at their previous value.
constexpr int SNAPSHOT_MAX_BOARD_ENTRIES = 96;
void Snapshot_ClearBoard();
// A board's struct with its field table. Needs the struct and table to live for the run.
void Snapshot_AddBoardStruct(const StateStruct &s);
// The structs the board registered, in order.
int Snapshot_BoardStructCount();
const StateStruct &Snapshot_BoardStruct(int i);
// A block of the board saved as its bytes, of a size known only at load (the pattern ROM that a
// board lets the game write); any value is legal. Needs a name that lives for the run.
void Snapshot_AddBoardBlock(const char *name, void *data, uint32_t size);
// Every entry of the board: each field of its structs and each of its blocks, in the order
// they were registered.
int Snapshot_BoardCount();
const SnapshotEntry &Snapshot_BoardEntry(int i);
// Only the blocks, which a state holds one by one.
int Snapshot_BoardBlockCount();
const SnapshotEntry &Snapshot_BoardBlock(int i);

// --- The core's part: the console's, the processor's, the picture unit's and the sound
// unit's struct, in the order files store them. What is left out is rebuilt after a load (the
// decoded pattern cache, the flag and line tables, the board's hooks), belongs to the image
// (Cart), is the host's choice (sound off, clipping) or the host's output (the frame being
// drawn, the last frame's samples). The sound unit's event queue is saved beside its struct.
int Snapshot_CoreStructCount();
const StateStruct &Snapshot_CoreStruct(int i);

// A memory region that a saved pointer may point into: the core's memories, the constant wave
// tables, and the board's memories (Memory fields and blocks) after them. Needs the image
// loaded.
struct SnapshotRegion {
    const char *name;
    const uint8_t *base;
    size_t size;
};
// How many regions there are now, and region i (0 .. count - 1); an index past the end gives
// an empty region (null base, size 0).
int Snapshot_RegionCount();
SnapshotRegion Snapshot_Region(int i);
// The region that holds p (its index and p's offset in it), or false when none does.
bool Snapshot_FindRegion(const uint8_t *p, uint32_t &region, uint32_t &offset);

}  // namespace ombrix
