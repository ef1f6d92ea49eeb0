// Snapshots for the library: the one pair of functions that decides how the core's state
// becomes bytes, so a faster form of the core's snapshot replaces only these lines.
#include "core/savestate.h"
#include "lib/host.h"

namespace ombrix::lib {

bool LibState_Save(std::vector<uint8_t> &out) {
    out.resize(Snapshot_MemorySize());
    return Snapshot_SaveMemory(out.data(), out.size());
}

bool LibState_Load(const uint8_t *data, size_t size) { return Snapshot_LoadMemory(data, size); }

}  // namespace ombrix::lib
