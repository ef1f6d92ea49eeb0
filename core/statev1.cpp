// Reading format-1 states, which the release before format 2 wrote: one block per global.
//
// Each block is named after the global it held, which is the name of its field now (the
// arrays of pointers were saved element by element, "PPUBANK[0]" .. "PPUBANK[15]"); the palette
// was stored as console colours and the event queue as in format 2. A pointer's region index
// counted the fixed regions and then the file's Memory blocks in their order. The board's
// init runs first, as at a reset, so a field that format 1 did not have keeps the value the
// reset gives it.
#include <cstdlib>
#include <cstring>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/savestate.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "core/stateformat.h"
#include "mapper/mapper.h"
#include "sound/apu.h"
#include "sound/output.h"

namespace ombrix::state_format {

namespace {

constexpr uint32_t kFixedRegions = 10;

// Where a block goes: a field (element `index` of it, or all of it with index -1) of the
// struct copy `copy`, a board block, or the event queue.
struct Target {
    const StateField *field = nullptr;
    uint8_t *copy = nullptr;
    int index = -1;
    int board_block = -1;
    bool events = false;
};

// "name[i]" splits into name and i.
bool SplitIndex(std::string_view name, std::string_view &base, int &index) {
    base = name;
    index = -1;
    size_t open = name.find('[');
    if (open == std::string_view::npos) return true;
    if (name.back() != ']' || open + 2 > name.size() - 1) return false;
    base = name.substr(0, open);
    index = 0;
    for (char ch : name.substr(open + 1, name.size() - open - 2)) {
        if (ch < '0' || ch > '9' || index > 1000) return false;
        index = index * 10 + (ch - '0');
    }
    return true;
}

bool FindField(std::string_view name, Target &t) {
    std::string_view base;
    int index;
    if (!SplitIndex(name, base, index)) return false;
    Candidates &c = TheCandidates();
    for (int i = 0; i < c.struct_count; ++i) {
        const StateStruct &s = *c.structs[i];
        for (uint32_t k = 0; k < s.count; ++k) {
            const StateField &f = s.fields[k];
            if (base != f.name) continue;
            // Only an array of pointers was saved element by element.
            if (index >= 0 && (f.kind != FieldKind::Pointer || index >= int(f.size / f.element)))
                return false;
            t.field = &f;
            t.copy = c.copies[i].data();
            t.index = index;
            return true;
        }
    }
    return false;
}

bool FindTarget(std::string_view name, Target &t) {
    if (name == kEventsName) {
        t.events = true;
        return true;
    }
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i)
        if (name == Snapshot_BoardBlock(i).name) {
            t.board_block = i;
            return true;
        }
    return FindField(name, t);
}

// The region of each index of the file, in the current numbering.
uint32_t MapRegion(const std::vector<Block> &blocks, uint32_t region) {
    if (region == kNullRegion || region < kFixedRegions) return region;
    uint32_t k = region - kFixedRegions;
    for (const Block &b : blocks) {
        if (b.kind != kKindMemory || k-- != 0) continue;
        for (int r = 0; r < Snapshot_RegionCount(); ++r)
            if (b.name == Snapshot_Region(r).name) return static_cast<uint32_t>(r);
        break;
    }
    return kNullRegion - 1;
}

bool PutPointer(const std::vector<Block> &blocks, const Block &b, int64_t extent, uint8_t *out) {
    if (b.kind != kKindPointer || b.size != 8) return false;
    const uint8_t *p;
    if (!DecodePointer(MapRegion(blocks, GetU32(b.data)), GetU32(b.data + 4), extent, &p))
        return false;
    std::memcpy(out, &p, sizeof p);
    return true;
}

bool PutField(const std::vector<Block> &blocks, const Block &b, const Target &t) {
    const StateField &f = *t.field;
    uint8_t *at = t.copy + f.offset;
    switch (f.kind) {
        case FieldKind::Pointer:
            if (t.index < 0 && f.size != f.element) return false;
            return PutPointer(blocks, b, f.low, at + (t.index < 0 ? 0 : t.index) * f.element);
        case FieldKind::Palette:
            if (b.kind != kKindBlock || b.size != f.size) return false;
            for (uint32_t i = 0; i < f.size; i += 2) {
                uint16_t value =
                    PaletteFromConsole(static_cast<uint16_t>(b.data[i] | (b.data[i + 1] << 8)));
                std::memcpy(at + i, &value, 2);
            }
            return true;
        default: {
            // The core's memories were plain blocks; only the boards' were Memory blocks.
            bool kind =
                b.kind == kKindBlock || (f.kind == FieldKind::Memory && b.kind == kKindMemory);
            if (!kind || b.size != f.size) return false;
            std::memcpy(at, b.data, f.size);
            return true;
        }
    }
}

bool PutEvents(const Block &b) {
    Candidates &c = TheCandidates();
    if (b.kind != kKindBlock || b.size % kEventBytes != 0 ||
        b.size / kEventBytes > static_cast<size_t>(APU_EVENT_MAX))
        return false;
    c.event_count = static_cast<int32_t>(b.size / kEventBytes);
    for (int32_t k = 0; k < c.event_count; ++k) {
        const uint8_t *ev = b.data + k * kEventBytes;
        c.events[k] = ApuEvent{static_cast<int32_t>(GetU32(ev)), ev[4], ev[5]};
    }
    return true;
}

bool PutBoardBlock(const std::vector<Block> &blocks, const Block &b, int i) {
    const SnapshotEntry &e = Snapshot_BoardBlock(i);
    uint8_t *out = TheCandidates().blocks[i].data();
    if (e.kind == SnapshotKind::Pointer) return PutPointer(blocks, b, e.size, out);
    if (b.kind != static_cast<uint8_t>(e.kind) || b.size != e.size) return false;
    std::memcpy(out, b.data, e.size);
    return true;
}

// Every field of the core that format 1 held (all but the padding) must be in the file.
const char *MissingCoreField(const std::vector<Block> &blocks) {
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i) {
        const StateStruct &s = Snapshot_CoreStruct(i);
        // Format 1 never held the output filter (LoadVersion1 starts it afresh).
        if (&s == &Output_Struct) continue;
        for (uint32_t k = 0; k < s.count; ++k) {
            const StateField &f = s.fields[k];
            if (std::strstr(f.name, "_Pad")) continue;
            bool present = FindBlock(blocks, f.name) != nullptr;
            if (!present && f.kind == FieldKind::Pointer && f.size > f.element) {
                present = true;
                for (uint32_t e = 0; e < f.size / f.element; ++e)
                    present = present && FindBlock(blocks, std::string(f.name) + "[" +
                                                               std::to_string(e) + "]");
            }
            if (!present) return f.name;
        }
    }
    return FindBlock(blocks, kEventsName) ? nullptr : kEventsName.data();
}

bool Apply(const std::vector<Block> &blocks, const std::string &path) {
    if (const Block *twice = TwiceNamed(blocks)) {
        SetMessage("%s is damaged: it holds %s twice.", path, twice->name);
        return false;
    }
    if (const char *missing = MissingCoreField(blocks)) {
        SetMessage("%s lacks the state %s.", path, missing);
        return false;
    }
    for (const Block &b : blocks) {
        Target t;
        if (!FindTarget(b.name, t)) {
            SetMessage("%s holds state this version does not know (%s).", path, b.name);
            return false;
        }
        bool fits = t.events             ? PutEvents(b)
                    : t.board_block >= 0 ? PutBoardBlock(blocks, b, t.board_block)
                                         : PutField(blocks, b, t);
        if (!fits) {
            SetMessage("%s is damaged: %s does not fit.", path, b.name);
            return false;
        }
    }
    if (const char *bad = CandidatesOutside()) {
        SetMessage("%s is damaged: %s holds a value out of range.", path, bad);
        return false;
    }
    int32_t recorded;
    std::memcpy(&recorded, CandidateOf("Apu") + offsetof(APU_State, cur_event), sizeof recorded);
    if (recorded != TheCandidates().event_count) {
        SetMessage("%s is damaged: %s does not fit.", path, kEventsName);
        return false;
    }
    return true;
}

}  // namespace

bool LoadVersion1(const std::vector<Block> &blocks, const std::string &path) {
    // The console as it is, to go back to if the file does not fit.
    std::vector<uint8_t> before(Snapshot_MemorySize());
    if (!Snapshot_SaveMemory(before.data(), before.size())) return false;

    // The hooks and everything an init sets up come from the board's init, as at a reset; the
    // saved values then replace all that it set.
    Ombrix_Init();
    Ombrix_SelectMapper();
    StartCandidates(true);
    std::memset(CandidateOf(Output_Struct.name), 0, Output_Struct.size);
    if (!Apply(blocks, path)) {
        std::string message = Message();
        // Our own snapshot of a moment ago: it cannot fail to fit.
        if (!Snapshot_LoadMemory(before.data(), before.size())) std::abort();
        SetMessage("%s", message);
        return false;
    }
    CommitCandidates();
    return true;
}

}  // namespace ombrix::state_format
