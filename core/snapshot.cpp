// The list of emulated state: the board's registered part.
#include "core/snapshot.h"
#include <cstdlib>

namespace ombrix {

static SnapshotEntry BoardEntries[SNAPSHOT_MAX_BOARD_ENTRIES];
static int BoardEntryCount;

void Snapshot_ClearBoard() { BoardEntryCount = 0; }

void Snapshot_AddBoard(const char *name, SnapshotKind kind, void *data, uint32_t size) {
    // A board with more globals than the list holds is a programming error, found by its tests.
    if (BoardEntryCount == SNAPSHOT_MAX_BOARD_ENTRIES) std::abort();
    BoardEntries[BoardEntryCount++] = {name, kind, data, size};
}

int Snapshot_BoardCount() { return BoardEntryCount; }

const SnapshotEntry &Snapshot_BoardEntry(int i) { return BoardEntries[i]; }

}  // namespace ombrix
