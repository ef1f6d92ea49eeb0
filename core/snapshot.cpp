// The list of emulated state: the units' structs, the board's registered part, the regions.
#include "core/snapshot.h"
#include <cstdlib>
#include "core/state.h"
#include "cpu/k6502.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "sound/output.h"

namespace ombrix {

namespace {

// Every board entry in registration order; in_struct marks a view of a struct's field, which
// is saved with its struct rather than on its own.
struct BoardItem {
    SnapshotEntry entry;
    bool in_struct;
};
BoardItem BoardEntries[SNAPSHOT_MAX_BOARD_ENTRIES];
int BoardEntryCount;
// The same without the struct fields, for the state's blocks.
SnapshotEntry BoardBlocks[SNAPSHOT_MAX_BOARD_ENTRIES];
int BoardBlockCount;

constexpr int kMaxBoardStructs = 8;
StateStruct BoardStructs[kMaxBoardStructs];
int BoardStructCount;

// The board memories (Memory fields and entries), in registration order: the regions after
// the fixed ones.
SnapshotRegion BoardRegions[SNAPSHOT_MAX_BOARD_ENTRIES];
int BoardRegionCount;

const StateStruct *const CoreStructs[] = {&Console_Struct, &K6502_Struct, &PPU_Struct, &APU_Struct,
                                          &Output_Struct};

void AddEntry(const SnapshotEntry &e, bool in_struct) {
    // A board with more entries than the list holds is a programming error, found by its tests.
    if (BoardEntryCount == SNAPSHOT_MAX_BOARD_ENTRIES) std::abort();
    BoardEntries[BoardEntryCount++] = {e, in_struct};
    if (!in_struct) BoardBlocks[BoardBlockCount++] = e;
    if (e.kind == SnapshotKind::Memory)
        BoardRegions[BoardRegionCount++] = {e.name, static_cast<const uint8_t *>(e.data), e.size};
}

SnapshotKind EntryKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::Pointer: return SnapshotKind::Pointer;
        case FieldKind::Memory: return SnapshotKind::Memory;
        default: return SnapshotKind::Block;
    }
}

// The fixed regions first, in an order that never changes.
SnapshotRegion FixedRegion(int i) {
    switch (i) {
        case 0: return {"RAM", RAM, sizeof RAM};
        case 1: return {"SRAM", SRAM, sizeof SRAM};
        case 2: return {"ROM", ROM, ROM ? ROM_Size16K * size_t{0x4000} : 0};
        case 3: return {"VROM", VROM, VROM ? VROM_Size8K * size_t{0x2000} : 0};
        case 4: return {"PPURAM", PPURAM, sizeof PPURAM};
        case 5: return {"ChrBuf", ChrBuf, sizeof ChrBuf};
        case 6: return {"pulse_87", pulse_87, sizeof pulse_87};
        case 7: return {"pulse_75", pulse_75, sizeof pulse_75};
        case 8: return {"pulse_50", pulse_50, sizeof pulse_50};
        default: return {"pulse_25", pulse_25, sizeof pulse_25};
    }
}
constexpr int kFixedRegions = 10;

}  // namespace

void Snapshot_ClearBoard() {
    BoardEntryCount = 0;
    BoardBlockCount = 0;
    BoardStructCount = 0;
    BoardRegionCount = 0;
}

void Snapshot_AddBoardStruct(const StateStruct &s) {
    if (BoardStructCount == kMaxBoardStructs) std::abort();
    BoardStructs[BoardStructCount++] = s;
    for (uint32_t i = 0; i < s.count; ++i) {
        const StateField &f = s.fields[i];
        void *at = static_cast<uint8_t *>(s.data) + f.offset;
        uint32_t size = f.kind == FieldKind::Pointer ? static_cast<uint32_t>(f.low) : f.size;
        AddEntry({f.name, EntryKind(f.kind), at, size}, true);
    }
}

int Snapshot_BoardStructCount() { return BoardStructCount; }

const StateStruct &Snapshot_BoardStruct(int i) { return BoardStructs[i]; }

void Snapshot_AddBoardBlock(const char *name, void *data, uint32_t size) {
    AddEntry({name, SnapshotKind::Block, data, size}, false);
}

int Snapshot_BoardCount() { return BoardEntryCount; }

const SnapshotEntry &Snapshot_BoardEntry(int i) { return BoardEntries[i].entry; }

int Snapshot_BoardBlockCount() { return BoardBlockCount; }

const SnapshotEntry &Snapshot_BoardBlock(int i) { return BoardBlocks[i]; }

int Snapshot_CoreStructCount() {
    return static_cast<int>(sizeof CoreStructs / sizeof CoreStructs[0]);
}

const StateStruct &Snapshot_CoreStruct(int i) { return *CoreStructs[i]; }

int Snapshot_RegionCount() { return kFixedRegions + BoardRegionCount; }

SnapshotRegion Snapshot_Region(int i) {
    if (i < 0 || i >= Snapshot_RegionCount()) return {"", nullptr, 0};
    return i < kFixedRegions ? FixedRegion(i) : BoardRegions[i - kFixedRegions];
}

bool Snapshot_FindRegion(const uint8_t *p, uint32_t &region, uint32_t &offset) {
    for (int r = 0; r < Snapshot_RegionCount(); ++r) {
        SnapshotRegion reg = Snapshot_Region(r);
        // Compared as addresses: p need not lie in the region's object at all.
        auto at = reinterpret_cast<uintptr_t>(p), base = reinterpret_cast<uintptr_t>(reg.base);
        if (reg.base != nullptr && at >= base && at - base < reg.size) {
            region = static_cast<uint32_t>(r);
            offset = static_cast<uint32_t>(at - base);
            return true;
        }
    }
    return false;
}

}  // namespace ombrix
