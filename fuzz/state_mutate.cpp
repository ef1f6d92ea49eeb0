// Structured save-state changes: the fields' own edges, pointers at their memories' edges,
// and damage to the block structure, so that the loader's checks are what is reached.
#include "fuzz/state_mutate.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

namespace ombrix::fuzz {

namespace {

constexpr uint8_t kKindStruct = 3;
constexpr uint8_t kKindRegions = 5;
constexpr uint32_t kNullRegion = 0xFFFFFFFFu;
constexpr size_t kSavedPointer = 8;  // region u32, offset u32
constexpr size_t kEventBytes = 8;

size_t Pick(std::mt19937 &random, size_t n) { return n ? random() % n : 0; }

// A field's elements as they lie in one block of the file.
struct Spot {
    size_t block;
    size_t at;     // first element's offset in the block's bytes
    size_t width;  // bytes per element in the file
    size_t count;  // elements
    const StateField *field;
};

// The field of that name in any struct of the layout (format-1 blocks are named after
// fields; arrays of pointers element by element, "PPUBANK[3]").
const StateField *FieldNamed(const StateLayout &layout, std::string_view name) {
    name = name.substr(0, name.find('['));
    for (const StateStruct &s : layout.structs)
        for (uint32_t i = 0; i < s.count; ++i)
            if (name == s.fields[i].name) return &s.fields[i];
    return nullptr;
}

const StateStruct *StructNamed(const StateLayout &layout, std::string_view name) {
    for (const StateStruct &s : layout.structs)
        if (name == s.name) return &s;
    return nullptr;
}

void AddStructSpots(const StateStruct &s, size_t block, FieldKind kind, std::vector<Spot> &out) {
    for (uint32_t i = 0; i < s.count; ++i) {
        const StateField &f = s.fields[i];
        if (f.kind == kind) out.push_back({block, f.offset, f.element, f.size / f.element, &f});
    }
}

// Every place in the file that holds a field of this kind: a struct block's fields, or a
// format-1 block that is one field (or one pointer of an array).
std::vector<Spot> SpotsOf(const StateFile &state, const StateLayout &layout, FieldKind kind) {
    std::vector<Spot> spots;
    for (size_t b = 0; b < state.blocks.size(); ++b) {
        const StateBlock &block = state.blocks[b];
        const StateStruct *s =
            block.kind == kKindStruct ? StructNamed(layout, block.name) : nullptr;
        if (s && block.data.size() == s->size) {
            AddStructSpots(*s, b, kind, spots);
            continue;
        }
        const StateField *f = s ? nullptr : FieldNamed(layout, block.name);
        if (!f || f->kind != kind) continue;
        if (kind == FieldKind::Pointer && block.data.size() >= kSavedPointer)
            spots.push_back({b, 0, kSavedPointer, block.data.size() / kSavedPointer, f});
        else if (kind != FieldKind::Pointer && block.data.size() == f->size)
            spots.push_back({b, 0, f->element, f->size / f->element, f});
    }
    return spots;
}

// A value anywhere in the field's range or at its edges (half the time, so that loaded states
// run on from unusual values), else just past the range or at an edge of the type.
int64_t EdgeValue(const StateField &f, std::mt19937 &random) {
    int bits = 8 * f.element;
    uint64_t all = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    int64_t high_bit = static_cast<int64_t>(uint64_t{1} << (bits - 1));
    uint64_t wide = static_cast<uint64_t>(random()) << 32 | random();
    // Sums and differences in unsigned arithmetic: a 64-bit field's edges would overflow.
    auto wrap = [](uint64_t v) { return static_cast<int64_t>(v); };
    const uint64_t low = static_cast<uint64_t>(f.low), high = static_cast<uint64_t>(f.high);
    uint64_t span = high - low;
    switch (Pick(random, 14)) {
        case 0: return f.low;
        case 1: return f.high;
        case 2: return f.high > f.low ? f.low + 1 : f.low;
        case 3: return f.high > f.low ? f.high - 1 : f.high;
        case 4:
        case 5:
        case 6: return wrap(low + (span == ~uint64_t{0} ? wide : wide % (span + 1)));
        case 7: return wrap(low - 1);
        case 8: return wrap(high + 1);
        case 9: return static_cast<int64_t>(all);  // the type's maximum, -1 when signed
        case 10: return wrap(static_cast<uint64_t>(high_bit) - 1);  // 0x7F..
        case 11: return high_bit;                                   // 0x80..
        case 12: return int64_t{INT_MIN};  // INT_MIN, cut to the field's width
        default: return static_cast<int64_t>(wide);
    }
}

bool MutateValue(StateFile &state, const StateLayout &layout, std::mt19937 &random) {
    std::vector<Spot> spots = SpotsOf(state, layout, FieldKind::Value);
    if (spots.empty()) return false;
    const Spot &s = spots[Pick(random, spots.size())];
    uint8_t *data = state.blocks[s.block].data.data() + s.at;
    bool every = Pick(random, 4) == 0;
    size_t first = every ? 0 : Pick(random, s.count), last = every ? s.count : first + 1;
    int64_t v = EdgeValue(*s.field, random);
    for (size_t e = first; e < last; ++e)
        PutLe(data + e * s.width, static_cast<int>(s.width), static_cast<uint64_t>(v));
    return true;
}

std::vector<std::string> RegionNames(const StateFile &state) {
    std::vector<std::string> names;
    for (const StateBlock &b : state.blocks) {
        if (b.kind != kKindRegions) continue;
        for (size_t at = 0; at < b.data.size();) {
            size_t length = b.data[at++];
            if (length > b.data.size() - at) break;
            names.emplace_back(reinterpret_cast<const char *>(b.data.data() + at), length);
            at += length;
        }
        return names;
    }
    return names;
}

// The bytes of region `index` of the file: by its name in a file that lists its regions, by
// the current numbering in one that does not (format 1); a guess when neither knows it.
size_t RegionSize(const StateFile &state, const StateLayout &layout, uint32_t index) {
    std::vector<std::string> names = RegionNames(state);
    if (!names.empty()) {
        if (index >= names.size()) return 0x2000;
        for (const StateLayout::Region &r : layout.regions)
            if (r.name == names[index]) return r.size;
        return 0x2000;
    }
    return index < layout.regions.size() ? layout.regions[index].size : 0x2000;
}

uint32_t RegionCount(const StateFile &state, const StateLayout &layout) {
    std::vector<std::string> names = RegionNames(state);
    return static_cast<uint32_t>(names.empty() ? layout.regions.size() : names.size());
}

// Anywhere legal: another memory, another page of it (whole pages of the extent, as the
// boards switch them), so that loaded states run from unusual banks.
bool MovePointerLegally(uint8_t *saved, const StateFile &state, const StateLayout &layout,
                        int64_t extent, std::mt19937 &random) {
    uint32_t region = static_cast<uint32_t>(Pick(random, RegionCount(state, layout)));
    int64_t size = static_cast<int64_t>(RegionSize(state, layout, region));
    int64_t pages = size >= extent ? size / extent : 0;
    if (pages == 0) return false;
    PutLe(saved, 4, region);
    PutLe(saved + 4, 4, static_cast<uint64_t>(Pick(random, static_cast<size_t>(pages)) * extent));
    return true;
}

// To an edge: a memory past the list or none, an offset at or just past the end of the bytes
// the pointer must reach.
void MovePointerToEdge(uint8_t *saved, const StateFile &state, const StateLayout &layout,
                       int64_t extent, std::mt19937 &random) {
    uint32_t region = static_cast<uint32_t>(GetLe(saved, 4));
    uint32_t regions = RegionCount(state, layout);
    switch (Pick(random, 6)) {
        case 0: region = static_cast<uint32_t>(Pick(random, regions)); break;
        case 1: region = regions; break;
        case 2: region = regions + 1; break;
        case 3: region = kNullRegion; break;
        case 4: region = 0x80000000u; break;
        default: break;  // the same memory, another offset
    }
    int64_t size = static_cast<int64_t>(RegionSize(state, layout, region));
    int64_t offset = static_cast<int64_t>(GetLe(saved + 4, 4));
    const int64_t offsets[] = {
        0,          1,          size - extent, size - extent + 1,
        size - 1,   size,       size + 1,      offset + 1,
        offset - 1, 0xFFFFFFFF, 0x80000000,    static_cast<int64_t>(Pick(random, size ? size : 1))};
    PutLe(saved, 4, region);
    PutLe(saved + 4, 4, static_cast<uint64_t>(offsets[Pick(random, std::size(offsets))]));
}

bool MutatePointer(StateFile &state, const StateLayout &layout, std::mt19937 &random) {
    std::vector<Spot> spots = SpotsOf(state, layout, FieldKind::Pointer);
    if (spots.empty()) return false;
    const Spot &s = spots[Pick(random, spots.size())];
    uint8_t *saved = state.blocks[s.block].data.data() + s.at + Pick(random, s.count) * s.width;
    int64_t extent = s.field->low ? s.field->low : 1;
    if (Pick(random, 2) == 0) return MovePointerLegally(saved, state, layout, extent, random);
    MovePointerToEdge(saved, state, layout, extent, random);
    return true;
}

// Two saved pointers trade their memories (or whole places).
bool SwapPointers(StateFile &state, const StateLayout &layout, std::mt19937 &random) {
    std::vector<Spot> spots = SpotsOf(state, layout, FieldKind::Pointer);
    if (spots.empty()) return false;
    auto element = [&]() {
        const Spot &s = spots[Pick(random, spots.size())];
        return state.blocks[s.block].data.data() + s.at + Pick(random, s.count) * s.width;
    };
    uint8_t *a = element(), *b = element();
    std::swap_ranges(a, a + (Pick(random, 2) ? 4 : kSavedPointer), b);
    return true;
}

bool MutateRegions(StateFile &state, std::mt19937 &random) {
    for (StateBlock &b : state.blocks) {
        if (b.kind != kKindRegions) continue;
        std::vector<std::string> names = RegionNames(state);
        if (names.empty()) return false;
        size_t i = Pick(random, names.size()), j = Pick(random, names.size());
        switch (Pick(random, 4)) {
            case 0: std::swap(names[i], names[j]); break;
            case 1: names.erase(names.begin() + static_cast<long>(i)); break;
            case 2: names.insert(names.begin() + static_cast<long>(i), names[j]); break;
            default: names[i][Pick(random, names[i].size())] ^= 0x20; break;
        }
        b.data.clear();
        for (const std::string &n : names) {
            b.data.push_back(static_cast<uint8_t>(n.size()));
            b.data.insert(b.data.end(), n.begin(), n.end());
        }
        return true;
    }
    return false;
}

// The sound unit's recorded writes: times at their edges, another write, one more or fewer
// (with the unit's count following, or not).
bool MutateEvents(StateFile &state, const StateLayout &layout, std::mt19937 &random) {
    auto events = std::find_if(state.blocks.begin(), state.blocks.end(),
                               [](const StateBlock &b) { return b.name == "ApuEventQueue"; });
    if (events == state.blocks.end()) return false;
    std::vector<uint8_t> &d = events->data;
    size_t count = d.size() / kEventBytes;
    uint8_t *ev = count ? d.data() + Pick(random, count) * kEventBytes : nullptr;
    const int64_t times[] = {0, -1, 29780, 29781, INT32_MAX, INT32_MIN, 0xFFFF, 0x10000};
    switch (Pick(random, 5)) {
        case 0:
            if (!ev) return false;
            PutLe(ev, 4, static_cast<uint64_t>(times[Pick(random, std::size(times))]));
            break;
        case 1:
            if (!ev) return false;
            ev[4 + Pick(random, 2)] = static_cast<uint8_t>(random());
            break;
        case 2:
            if (!count) return false;
            d.resize(d.size() - kEventBytes);
            break;
        default: {
            uint8_t add[kEventBytes] = {};
            if (ev) std::memcpy(add, ev, kEventBytes);
            d.insert(d.end(), add, add + kEventBytes);
            break;
        }
    }
    if (Pick(random, 3) == 0) return true;  // the unit's count left as it was
    for (StateBlock &b : state.blocks) {
        const StateStruct *s = b.kind == kKindStruct ? StructNamed(layout, b.name) : nullptr;
        const StateField *f = FieldNamed(layout, "cur_event");
        if (!s || !f || std::string_view(s->name) != "Apu" || b.data.size() != s->size) continue;
        PutLe(b.data.data() + f->offset, 4, d.size() / kEventBytes);
    }
    return true;
}

// Damage to the framing: a block dropped, doubled, moved, resized by one, renamed, of another
// kind; the header's counts off by one.
bool MutateStructure(StateFile &state, std::mt19937 &random) {
    if (state.blocks.empty()) return false;
    size_t i = Pick(random, state.blocks.size());
    StateBlock &b = state.blocks[i];
    switch (Pick(random, 10)) {
        case 0: state.blocks.erase(state.blocks.begin() + static_cast<long>(i)); break;
        case 1: {
            StateBlock copy = b;
            state.blocks.insert(
                state.blocks.begin() + static_cast<long>(Pick(random, state.blocks.size() + 1)),
                copy);
            break;
        }
        case 2: std::swap(b, state.blocks[Pick(random, state.blocks.size())]); break;
        case 3: b.data.push_back(static_cast<uint8_t>(random())); break;
        case 4:
            if (b.data.empty()) return false;
            b.data.pop_back();
            break;
        case 5: b.size_skew = Pick(random, 2) ? 1 : -1; break;
        case 6:
            if (b.name.empty()) return false;
            b.name[Pick(random, b.name.size())] ^= static_cast<char>(1 + Pick(random, 0x7F));
            break;
        case 7: b.name = state.blocks[Pick(random, state.blocks.size())].name; break;
        case 8: b.kind = static_cast<uint8_t>(Pick(random, 7)); break;
        default:
            (Pick(random, 2) ? state.count_skew : state.payload_skew) = Pick(random, 2) ? 1 : -1;
            break;
    }
    return true;
}

// libFuzzer's byte changes inside one block, within its size.
bool MutateBytes(StateFile &state, std::mt19937 &random, ByteMutator bytes) {
    if (state.blocks.empty() || !bytes) return false;
    StateBlock &b = state.blocks[Pick(random, state.blocks.size())];
    // The memories' names have their own changes: bytes there mostly make the list unreadable.
    if (b.data.empty() || b.kind == kKindRegions) return false;
    b.data.resize(bytes(b.data.data(), b.data.size(), b.data.size()));
    return true;
}

bool MutateOnce(StateFile &state, const StateLayout &layout, std::mt19937 &random,
                ByteMutator bytes) {
    size_t r = Pick(random, 100);
    if (r < 45) return MutateValue(state, layout, random);
    if (r < 60) return MutatePointer(state, layout, random);
    if (r < 62) return SwapPointers(state, layout, random);
    if (r < 64) return MutateRegions(state, random);
    if (r < 69) return MutateEvents(state, layout, random);
    if (r < 76) return MutateStructure(state, random);
    return MutateBytes(state, random, bytes);
}

}  // namespace

void MutateState(StateFile &state, const StateLayout &layout, std::mt19937 &random,
                 ByteMutator bytes) {
    // Mostly one change, so that most states still load (libFuzzer stacks a few rounds of
    // mutation on each input as well); now and then a few together.
    size_t changes = Pick(random, 6) == 0 ? 2 + Pick(random, 2) : 1;
    for (size_t done = 0, tries = 0; done < changes && tries < 4 * changes; ++tries)
        if (MutateOnce(state, layout, random, bytes)) ++done;
}

bool CrossStates(StateFile &into, const StateFile &from, std::mt19937 &random) {
    if (into.blocks.empty()) return false;
    size_t start = Pick(random, into.blocks.size());
    for (size_t k = 0; k < into.blocks.size(); ++k) {
        StateBlock &b = into.blocks[(start + k) % into.blocks.size()];
        for (const StateBlock &other : from.blocks)
            if (other.name == b.name && other.data != b.data) {
                b = other;
                return true;
            }
    }
    return false;
}

}  // namespace ombrix::fuzz
