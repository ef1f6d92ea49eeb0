// The state format's shared parts: block framing, regions, and the checked copies of a load.
#include "core/stateformat.h"
#include <cstdio>
#include <cstring>
#include "core/palette.h"
#include "core/state.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix::state_format {

namespace {

// Both are shared by the whole module: one message and one set of candidates, so a second load
// overwrites what the first prepared.
std::string g_text;
Candidates g_candidates;

}  // namespace

void SetMessage(const char *format, std::string_view a, std::string_view b) {
    char text[1024];
    // A string_view need not end in a null byte, so each text is copied to a string for %s. The
    // result is cut at 1023 characters, and a format with a single %s ignores `b`.
    std::snprintf(text, sizeof text, format, std::string(a).c_str(), std::string(b).c_str());
    g_text = text;
}

const std::string &Message() { return g_text; }

// Each block is a length byte, the name, a kind byte, a four-byte little-endian size and the data.
// Names and data stay views into `p`, so the payload must outlive `blocks`. After a failure
// `blocks` still holds those read so far.
bool ParseBlocks(const uint8_t *p, size_t size, uint32_t count, std::vector<Block> &blocks) {
    size_t at = 0;
    blocks.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 1 > size) return false;
        size_t length = p[at++];
        // The 5 covers the kind byte and the four size bytes: with 12 bytes left here, a name can
        // take at most 7.
        if (length == 0 || at + length + 5 > size) return false;
        Block block;
        block.name = std::string_view(reinterpret_cast<const char *>(p + at), length);
        at += length;
        block.kind = p[at++];
        block.size = GetU32(p + at);
        at += 4;
        // `at` never exceeds `size` here, so the subtraction cannot wrap.
        if (block.size > size - at) return false;
        block.data = p + at;
        at += block.size;
        blocks.push_back(block);
    }
    return at == size;
}

const Block *FindBlock(const std::vector<Block> &blocks, std::string_view name) {
    for (const Block &b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

const Block *TwiceNamed(const std::vector<Block> &blocks) {
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (blocks[j].name == blocks[i].name) return &blocks[i];
    return nullptr;
}

uint16_t PaletteFromConsole(uint16_t stored) {
    // Bit 6 says that a colour is stored in the low six bits; without it the pixel is 0. Bit 15
    // passes through: 0x8041 gives 0x8000 | (NesPalette[1] & 0x7FFF), and 0x8001 gives just
    // 0x8000.
    uint16_t pixel = (stored & 0x40) ? (NesPalette[stored & 0x3F] & 0x7FFF) : 0;
    return static_cast<uint16_t>((stored & 0x8000) | pixel);
}

Candidates &TheCandidates() { return g_candidates; }

// Without `from_live` the copies are only sized: resize zeroes the bytes it adds and keeps older
// ones, so the caller must fill every copy.
void StartCandidates(bool from_live) {
    Candidates &c = g_candidates;
    c.struct_count = 0;
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i)
        c.structs[c.struct_count++] = &Snapshot_CoreStruct(i);
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
        c.structs[c.struct_count++] = &Snapshot_BoardStruct(i);
    for (int i = 0; i < c.struct_count; ++i) {
        const StateStruct &s = *c.structs[i];
        c.copies[i].resize(s.size);
        if (from_live) std::memcpy(c.copies[i].data(), s.data, s.size);
    }
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardBlock(i);
        // A Pointer entry's size is the extent it must reach, not its storage, so its copy holds
        // one host pointer.
        uint32_t size = e.kind == SnapshotKind::Pointer ? sizeof(uint8_t *) : e.size;
        c.blocks[i].resize(size);
        if (from_live) std::memcpy(c.blocks[i].data(), e.data, size);
    }
    c.event_count = from_live ? cur_event : 0;
    if (from_live) std::memcpy(c.events, ApuEventQueue, sizeof(ApuEvent) * c.event_count);
}

uint8_t *CandidateOf(std::string_view name, const StateStruct **s) {
    Candidates &c = g_candidates;
    for (int i = 0; i < c.struct_count; ++i)
        if (name == c.structs[i]->name) {
            if (s) *s = c.structs[i];
            return c.copies[i].data();
        }
    return nullptr;
}

bool DecodePointer(uint32_t region, uint32_t offset, int64_t extent, const uint8_t **out) {
    // Only a board's pointer may be null; the core's are always read through.
    if (region == kNullRegion) {
        *out = nullptr;
        return extent == 0 && offset == 0;
    }
    if (region >= static_cast<uint32_t>(Snapshot_RegionCount())) return false;
    SnapshotRegion reg = Snapshot_Region(static_cast<int>(region));
    // An extent of 0 still needs one readable byte when the pointer is not null.
    size_t reach = extent ? static_cast<size_t>(extent) : 1;
    // Testing `reach` first keeps the subtraction from wrapping. In a region of 0x2000 bytes, an
    // extent of 0x400 allows offsets up to 0x1C00.
    if (reg.base == nullptr || reach > reg.size || offset > reg.size - reach) return false;
    *out = reg.base + offset;
    return true;
}

// Covers the struct copies only; board blocks and events are checked as they are read in.
const char *CandidatesOutside() {
    Candidates &c = g_candidates;
    for (int i = 0; i < c.struct_count; ++i)
        if (const char *bad = StateStructOutside(*c.structs[i], c.copies[i].data())) return bad;
    return nullptr;
}

namespace {

// The bytes that will be at live address p once the copies are in place.
const uint8_t *AfterCommit(const uint8_t *p) {
    Candidates &c = g_candidates;
    auto at = reinterpret_cast<uintptr_t>(p);
    for (int i = 0; i < c.struct_count; ++i) {
        auto base = reinterpret_cast<uintptr_t>(c.structs[i]->data);
        if (at >= base && at - base < c.structs[i]->size) return c.copies[i].data() + (at - base);
    }
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardBlock(i);
        auto base = reinterpret_cast<uintptr_t>(e.data);
        // Pointer entries are skipped because their size does not measure the bytes stored at
        // `data`.
        if (e.kind != SnapshotKind::Pointer && at >= base && at - base < e.size)
            return c.blocks[i].data() + (at - base);
    }
    return p;
}

// The pattern slots whose decoded copy will still match their page after the commit: the same
// page as it was decoded from, not marked as written since, and the same bytes in it.
uint8_t FreshPatternSlots() {
    const uint8_t *console = CandidateOf("Console");
    uint8_t *banks[8];
    std::memcpy(banks, console + offsetof(Console_State, PPUBANK), sizeof banks);
    uint8_t fresh = 0;
    for (int p = 0; p < 8; ++p) {
        if (banks[p] != pbyPrevBank[p] || banks[p] == nullptr || (ChrBufUpdate & (1 << p)))
            continue;
        const uint8_t *after = AfterCommit(banks[p]);
        // An unchanged address means no copy covers the page, so the commit leaves its bytes
        // alone; otherwise all 0x400 bytes are compared.
        if (after == banks[p] || std::memcmp(banks[p], after, 0x400) == 0)
            fresh = static_cast<uint8_t>(fresh | (1 << p));
    }
    return fresh;
}

// The decoded pattern cache follows the pages now in place; the pending-page mask is kept as
// loaded, so the next refresh behaves as it would have.
void RebuildCaches(uint8_t fresh) {
    uint8_t pending = ChrBufUpdate;
    // A null previous page matches no mapped page, which marks the slot's decoded copy as stale.
    for (int p = 0; p < 8; ++p)
        if (!(fresh & (1 << p))) pbyPrevBank[p] = nullptr;
    ChrBufUpdate = 0;
    Ombrix_SetupChr();
    ChrBufUpdate = pending;
    // ChrBuf itself may have been loaded: nothing drawn from it before stays.
    Ombrix_PatternsChanged();
    Mapper_StateLoaded();
}

}  // namespace

void CommitCandidates() {
    Candidates &c = g_candidates;
    // Must come before the copying: it compares the live pages and pending mask with the
    // candidates, and the copies overwrite them.
    uint8_t fresh = FreshPatternSlots();
    for (int i = 0; i < c.struct_count; ++i)
        std::memcpy(c.structs[i]->data, c.copies[i].data(), c.structs[i]->size);
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i)
        std::memcpy(Snapshot_BoardBlock(i).data, c.blocks[i].data(), c.blocks[i].size());
    // The live count, `cur_event`, arrives with the sound unit's struct, so it must already agree
    // with `event_count`.
    std::memcpy(ApuEventQueue, c.events, sizeof(ApuEvent) * c.event_count);
    RebuildCaches(fresh);
}

}  // namespace ombrix::state_format
