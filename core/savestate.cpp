// Save-state files and snapshots in memory: a checked header, then the state list's blocks.
//
// Layout (format 2): 32 bytes of header, "OMBRIXSS" ("OMBRIXSM" for a snapshot in memory),
// format version, board number, image CRC-32, block count, payload size and payload CRC-32
// (0 in memory, which keeps none), little-endian. Then the blocks, each a name (length byte
// and text), a kind byte, a size (u32) and its bytes:
//   Regions (5), first: the names of the memories that pointers point into (length byte and
//     text each), in the order the pointers number them;
//   Struct (3), one per unit and per board struct: the struct's bytes as a little-endian
//     machine lays them out (the field tables tile it, so there is no unnamed padding), each
//     pointer replaced in place by its region (u32) and offset (u32), 0xFFFFFFFF and 0 for
//     null, and each palette entry by its console colour (bit 6 marks a colour found, bit 15
//     the backdrop), since the hosts number their pixels differently;
//   Events (4), "ApuEventQueue": the sound unit's recorded writes, cur_event of them, each a
//     time (u32), type, data and two zero bytes;
//   Block (0), Pointer (1), Memory (2): a board's block kept on its own (a pointer as region
//     and offset).
// Format 1 held one block per global under the global's name; statev1.cpp reads it.
#include "core/savestate.h"
#include <zlib.h>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/safefile.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "core/stateformat.h"
#include "sound/apu.h"
#include "sound/output.h"

namespace ombrix {

using namespace state_format;

static_assert(std::endian::native == std::endian::little && sizeof(uint8_t *) == 8,
              "a struct's bytes are saved as they lie: a little-endian 64-bit host");

namespace {

const char kFileMagic[8] = {'O', 'M', 'B', 'R', 'I', 'X', 'S', 'S'};
const char kMemoryMagic[8] = {'O', 'M', 'B', 'R', 'I', 'X', 'S', 'M'};
constexpr char kRegionsName[] = "Regions";
// Far beyond any real state (the list is under 200 KB); a larger file is not ours.
constexpr size_t kMaxFileSize = 16u << 20;

// Taken as the image is read: boards that let the game write their pattern ROM change it.
uint32_t g_image_crc;
// The processor's flag tables and the line table are the same in every run: built once.
bool g_tables_built;

uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc = 0) {
    // zlib takes its length in 32-bit pieces.
    while (size > 0) {
        uInt piece = static_cast<uInt>(size > 0x40000000u ? 0x40000000u : size);
        crc = static_cast<uint32_t>(crc32(crc, data, piece));
        data += piece;
        size -= piece;
    }
    return crc;
}

void PutU32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// --- Palette entries as console colours. ---

// The console colour of each host pixel value below 256 (both hosts' values are), made again
// when the host's palette changes; larger values are searched.
std::array<uint16_t, 64> g_palette_seen;
std::array<uint16_t, 256> g_colour_of;
bool g_colour_made;

uint16_t SearchColour(uint16_t value) {
    for (int c = 0; c < 64; ++c)
        if ((NesPalette[c] & 0x7FFF) == value) return static_cast<uint16_t>(0x40 | c);
    return 0;
}

uint16_t PaletteToConsole(uint16_t value) {
    if (!g_colour_made || std::memcmp(g_palette_seen.data(), NesPalette, sizeof g_palette_seen)) {
        std::memcpy(g_palette_seen.data(), NesPalette, sizeof g_palette_seen);
        for (int v = 0; v < 256; ++v) g_colour_of[v] = SearchColour(static_cast<uint16_t>(v));
        g_colour_made = true;
    }
    uint16_t pixel = value & 0x7FFF;
    uint16_t colour = pixel < 256 ? g_colour_of[pixel] : SearchColour(pixel);
    return static_cast<uint16_t>((value & 0x8000) | colour);
}

// --- Writing. ---

size_t Framing(const char *name) { return 1 + std::strlen(name) + 1 + 4; }

size_t RegionsSize() {
    size_t size = 0;
    for (int r = 0; r < Snapshot_RegionCount(); ++r)
        size += 1 + std::strlen(Snapshot_Region(r).name);
    return size;
}

uint32_t BlockSize(const SnapshotEntry &e) { return e.kind == SnapshotKind::Pointer ? 8 : e.size; }

size_t PayloadSize() {
    size_t size = Framing(kRegionsName) + RegionsSize();
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i)
        size += Framing(Snapshot_CoreStruct(i).name) + Snapshot_CoreStruct(i).size;
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
        size += Framing(Snapshot_BoardStruct(i).name) + Snapshot_BoardStruct(i).size;
    size += Framing(kEventsName.data()) + cur_event * kEventBytes;
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i)
        size += Framing(Snapshot_BoardBlock(i).name) + BlockSize(Snapshot_BoardBlock(i));
    return size;
}

uint32_t BlockCount() {
    return static_cast<uint32_t>(2 + Snapshot_CoreStructCount() + Snapshot_BoardStructCount() +
                                 Snapshot_BoardBlockCount());
}

struct Writer {
    uint8_t *at;
    void Frame(const char *name, uint8_t kind, size_t size) {
        size_t length = std::strlen(name);
        *at++ = static_cast<uint8_t>(length);
        std::memcpy(at, name, length);
        at += length;
        *at++ = kind;
        PutU32(at, static_cast<uint32_t>(size));
        at += 4;
    }
};

// A pointer as region and offset at out; false (with a message) when it points into no known
// memory, or its extent runs past the end of it (a load would refuse that state, so it is
// never written over a good file).
bool EncodePointer(const char *name, const uint8_t *p, int64_t extent, uint8_t *out) {
    uint32_t region = kNullRegion, offset = 0;
    // Only a board's pointer may be null (extent 0): a load refuses a null one that is read.
    if (p == nullptr && extent != 0) {
        SetMessage("Can't save the state: %s points outside the console's memory.", name);
        return false;
    }
    if (p != nullptr) {
        if (!Snapshot_FindRegion(p, region, offset)) {
            SetMessage("Can't save the state: %s points outside the console's memory.", name);
            return false;
        }
        SnapshotRegion reg = Snapshot_Region(static_cast<int>(region));
        if (static_cast<size_t>(extent ? extent : 1) > reg.size - offset) {
            SetMessage("Can't save the state: %s runs past the end of %s.", name, reg.name);
            return false;
        }
    }
    PutU32(out, region);
    PutU32(out + 4, offset);
    return true;
}

bool PutStruct(Writer &w, const StateStruct &s) {
    w.Frame(s.name, kKindStruct, s.size);
    uint8_t *out = w.at;
    const uint8_t *live = static_cast<const uint8_t *>(s.data);
    std::memcpy(out, live, s.size);
    w.at += s.size;
    for (uint32_t i = 0; i < s.count; ++i) {
        const StateField &f = s.fields[i];
        if (f.kind != FieldKind::Pointer && f.kind != FieldKind::Palette) continue;
        for (uint32_t at = f.offset; at < f.offset + f.size; at += f.element) {
            if (f.kind == FieldKind::Pointer) {
                const uint8_t *p;
                std::memcpy(&p, live + at, sizeof p);
                if (!EncodePointer(f.name, p, f.low, out + at)) return false;
            } else if (f.kind == FieldKind::Palette) {
                uint16_t value;
                std::memcpy(&value, live + at, 2);
                uint16_t stored = PaletteToConsole(value);
                std::memcpy(out + at, &stored, 2);
            }
        }
    }
    return true;
}

void PutRegions(Writer &w) {
    w.Frame(kRegionsName, kKindRegions, RegionsSize());
    for (int r = 0; r < Snapshot_RegionCount(); ++r) {
        const char *name = Snapshot_Region(r).name;
        size_t length = std::strlen(name);
        *w.at++ = static_cast<uint8_t>(length);
        std::memcpy(w.at, name, length);
        w.at += length;
    }
}

void PutEvents(Writer &w) {
    w.Frame(kEventsName.data(), kKindEvents, cur_event * kEventBytes);
    for (int32_t e = 0; e < cur_event; ++e) {
        PutU32(w.at, static_cast<uint32_t>(ApuEventQueue[e].time));
        w.at[4] = ApuEventQueue[e].type;
        w.at[5] = ApuEventQueue[e].data;
        w.at[6] = w.at[7] = 0;
        w.at += kEventBytes;
    }
}

bool PutBlock(Writer &w, const SnapshotEntry &e) {
    w.Frame(e.name, static_cast<uint8_t>(e.kind), BlockSize(e));
    if (e.kind == SnapshotKind::Pointer) {
        const uint8_t *p;
        std::memcpy(&p, e.data, sizeof p);
        if (!EncodePointer(e.name, p, e.size, w.at)) return false;
    } else {
        std::memcpy(w.at, e.data, e.size);
    }
    w.at += BlockSize(e);
    return true;
}

// The header and payload into out, which holds kHeaderSize + PayloadSize() bytes.
bool WriteState(uint8_t *out, size_t payload, const char *magic, bool checksum) {
    Writer w{out + kHeaderSize};
    PutRegions(w);
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i)
        if (!PutStruct(w, Snapshot_CoreStruct(i))) return false;
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
        if (!PutStruct(w, Snapshot_BoardStruct(i))) return false;
    PutEvents(w);
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i)
        if (!PutBlock(w, Snapshot_BoardBlock(i))) return false;
    std::memcpy(out, magic, 8);
    PutU32(out + 8, SAVESTATE_VERSION);
    PutU32(out + 12, MapperNo);
    PutU32(out + 16, Snapshot_ImageChecksum());
    PutU32(out + 20, BlockCount());
    PutU32(out + 24, static_cast<uint32_t>(payload));
    PutU32(out + 28, checksum ? Crc32(out + kHeaderSize, payload) : 0);
    return true;
}

// --- Reading format 2. ---

// For each region index of the file, the index of the region of that name now (or past the
// end, which no pointer can use).
bool MapRegions(const Block &b, std::vector<uint32_t> &map) {
    map.clear();
    for (size_t at = 0; at < b.size;) {
        size_t length = b.data[at++];
        if (length == 0 || length > b.size - at) return false;
        std::string_view name(reinterpret_cast<const char *>(b.data + at), length);
        at += length;
        uint32_t index = kNullRegion - 1;
        for (int r = 0; r < Snapshot_RegionCount(); ++r)
            if (name == Snapshot_Region(r).name) index = static_cast<uint32_t>(r);
        map.push_back(index);
    }
    return true;
}

bool DecodeSaved(const uint8_t *saved, const std::vector<uint32_t> &map, int64_t extent,
                 uint8_t *out) {
    uint32_t region = GetU32(saved), offset = GetU32(saved + 4);
    if (region != kNullRegion) region = region < map.size() ? map[region] : kNullRegion - 1;
    const uint8_t *p;
    if (!DecodePointer(region, offset, extent, &p)) return false;
    std::memcpy(out, &p, sizeof p);
    return true;
}

// A struct block into its copy; the name of the field that does not fit, or null.
const char *DecodeStruct(const StateStruct &s, const Block &b, const std::vector<uint32_t> &map,
                         uint8_t *copy) {
    std::memcpy(copy, b.data, s.size);
    for (uint32_t i = 0; i < s.count; ++i) {
        const StateField &f = s.fields[i];
        if (f.kind != FieldKind::Pointer && f.kind != FieldKind::Palette) continue;
        for (uint32_t at = f.offset; at < f.offset + f.size; at += f.element) {
            if (f.kind == FieldKind::Pointer) {
                if (!DecodeSaved(b.data + at, map, f.low, copy + at)) return f.name;
            } else if (f.kind == FieldKind::Palette) {
                uint16_t stored;
                std::memcpy(&stored, b.data + at, 2);
                uint16_t value = PaletteFromConsole(stored);
                std::memcpy(copy + at, &value, 2);
            }
        }
    }
    return nullptr;
}

bool Known(const Block &b) {
    if (b.name == kRegionsName || b.name == kEventsName) return true;
    for (int i = 0; i < Snapshot_CoreStructCount(); ++i)
        if (b.name == Snapshot_CoreStruct(i).name) return true;
    for (int i = 0; i < Snapshot_BoardStructCount(); ++i)
        if (b.name == Snapshot_BoardStruct(i).name) return true;
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i)
        if (b.name == Snapshot_BoardBlock(i).name) return true;
    return false;
}

// Every entry of the list once, nothing else: a state of another build of the list is refused.
bool NamesMatch(const std::vector<Block> &blocks, const std::string &path) {
    if (const Block *twice = TwiceNamed(blocks)) {
        SetMessage("%s is damaged: it holds %s twice.", path, twice->name);
        return false;
    }
    for (const Block &b : blocks)
        if (!Known(b)) {
            SetMessage("%s holds state this version does not know (%s).", path, b.name);
            return false;
        }
    return true;
}

// The block of that name and kind, or null with a message.
const Block *Need(const std::vector<Block> &blocks, std::string_view name, uint8_t kind,
                  const std::string &path) {
    const Block *b = FindBlock(blocks, name);
    if (!b) {
        SetMessage("%s lacks the state %s.", path, name);
        return nullptr;
    }
    if (b->kind != kind) {
        SetMessage("%s is damaged: %s does not fit.", path, name);
        return nullptr;
    }
    return b;
}

bool DecodeStructs(const std::vector<Block> &blocks, const std::vector<uint32_t> &map,
                   const std::string &path) {
    Candidates &c = TheCandidates();
    for (int i = 0; i < c.struct_count; ++i) {
        const StateStruct &s = *c.structs[i];
        // The output filter joined the state after format 2 was first written: without it,
        // the sound's stream starts afresh, as it did after every load before.
        if (&s == &Output_Struct && !FindBlock(blocks, s.name)) {
            std::memset(c.copies[i].data(), 0, s.size);
            continue;
        }
        const Block *b = Need(blocks, s.name, kKindStruct, path);
        if (!b) return false;
        const char *bad = b->size == s.size ? DecodeStruct(s, *b, map, c.copies[i].data()) : s.name;
        if (bad) {
            SetMessage("%s is damaged: %s does not fit.", path, bad);
            return false;
        }
    }
    return true;
}

bool DecodeEvents(const std::vector<Block> &blocks, const std::string &path) {
    Candidates &c = TheCandidates();
    const Block *b = Need(blocks, kEventsName, kKindEvents, path);
    if (!b) return false;
    int32_t recorded;
    std::memcpy(&recorded, CandidateOf("Apu") + offsetof(APU_State, cur_event), sizeof recorded);
    if (b->size % kEventBytes != 0 || b->size / kEventBytes != static_cast<size_t>(recorded) ||
        recorded < 0 || recorded > APU_EVENT_MAX) {
        SetMessage("%s is damaged: %s does not fit.", path, kEventsName);
        return false;
    }
    c.event_count = recorded;
    for (int32_t k = 0; k < recorded; ++k) {
        const uint8_t *ev = b->data + k * kEventBytes;
        c.events[k] = ApuEvent{static_cast<int32_t>(GetU32(ev)), ev[4], ev[5]};
    }
    return true;
}

bool DecodeBoardBlocks(const std::vector<Block> &blocks, const std::vector<uint32_t> &map,
                       const std::string &path) {
    Candidates &c = TheCandidates();
    for (int i = 0; i < Snapshot_BoardBlockCount(); ++i) {
        const SnapshotEntry &e = Snapshot_BoardBlock(i);
        const Block *b = Need(blocks, e.name, static_cast<uint8_t>(e.kind), path);
        if (!b) return false;
        bool fits = b->size == BlockSize(e);
        if (fits && e.kind == SnapshotKind::Pointer)
            fits = DecodeSaved(b->data, map, e.size, c.blocks[i].data());
        else if (fits)
            std::memcpy(c.blocks[i].data(), b->data, b->size);
        if (!fits) {
            SetMessage("%s is damaged: %s does not fit.", path, e.name);
            return false;
        }
    }
    return true;
}

bool LoadCurrent(const std::vector<Block> &blocks, const std::string &path) {
    static std::vector<uint32_t> map;
    if (!NamesMatch(blocks, path)) return false;
    const Block *regions = Need(blocks, kRegionsName, kKindRegions, path);
    if (!regions) return false;
    if (!MapRegions(*regions, map)) {
        SetMessage("%s is damaged: %s does not fit.", path, kRegionsName);
        return false;
    }
    StartCandidates(false);
    if (!DecodeStructs(blocks, map, path) || !DecodeBoardBlocks(blocks, map, path)) return false;
    if (const char *bad = CandidatesOutside()) {
        SetMessage("%s is damaged: %s holds a value out of range.", path, bad);
        return false;
    }
    // After the ranges, so that the count it must agree with is known to be one.
    if (!DecodeEvents(blocks, path)) return false;
    // A board's hooks are set by its init alone and a state loads only into the image it was
    // saved from, so the hooks in place are the ones the state ran with: no init is run.
    if (!g_tables_built) Ombrix_Init();
    g_tables_built = true;
    CommitCandidates();
    return true;
}

bool LoadFrom(const uint8_t *h, size_t size, const std::string &path, bool memory) {
    if (ROM == nullptr) {
        SetMessage("Can't load a state: no image is loaded.", "");
        return false;
    }
    if (size < kHeaderSize || std::memcmp(h, memory ? kMemoryMagic : kFileMagic, 8) != 0) {
        SetMessage("%s is not an Ombrix save state.", path);
        return false;
    }
    uint32_t version = GetU32(h + 8);
    if (version != SAVESTATE_VERSION && (memory || version != 1)) {
        SetMessage("%s was saved by another version of Ombrix (state format %s).", path,
                   std::to_string(version));
        return false;
    }
    if (GetU32(h + 12) != MapperNo || GetU32(h + 16) != Snapshot_ImageChecksum()) {
        SetMessage("%s was saved from another image.", path);
        return false;
    }
    static std::vector<Block> blocks;
    uint32_t count = GetU32(h + 20), payload = GetU32(h + 24);
    if (payload != size - kHeaderSize ||
        (!memory && Crc32(h + kHeaderSize, payload) != GetU32(h + 28)) ||
        !ParseBlocks(h + kHeaderSize, payload, count, blocks)) {
        SetMessage("%s is damaged.", path);
        return false;
    }
    if (version == 1) {
        g_tables_built = true;  // the version-1 reader runs the init as a reset does
        return LoadVersion1(blocks, path);
    }
    return LoadCurrent(blocks, path);
}

}  // namespace

void Snapshot_NoteImage() {
    uint32_t crc = 0;
    if (ROM) crc = Crc32(ROM, ROM_Size16K * size_t{0x4000}, crc);
    if (VROM) crc = Crc32(VROM, VROM_Size8K * size_t{0x2000}, crc);
    g_image_crc = crc;
}

uint32_t Snapshot_ImageChecksum() { return g_image_crc; }

bool Snapshot_Save(std::vector<uint8_t> &out) {
    if (ROM == nullptr) {
        SetMessage("Can't save the state: no image is loaded.", "");
        return false;
    }
    size_t payload = PayloadSize();
    out.resize(kHeaderSize + payload);
    return WriteState(out.data(), payload, kFileMagic, true);
}

bool Snapshot_Load(const std::vector<uint8_t> &in) {
    return LoadFrom(in.data(), in.size(), "The state", false);
}

size_t Snapshot_MemorySize() { return ROM ? kHeaderSize + PayloadSize() : 0; }

bool Snapshot_SaveMemory(uint8_t *out, size_t size) {
    if (ROM == nullptr) {
        SetMessage("Can't save the state: no image is loaded.", "");
        return false;
    }
    size_t payload = PayloadSize();
    if (out == nullptr || size < kHeaderSize + payload) {
        SetMessage("Can't save the state: it needs %s bytes, the buffer holds %s.",
                   std::to_string(kHeaderSize + payload), std::to_string(out ? size : 0));
        return false;
    }
    return WriteState(out, payload, kMemoryMagic, false);
}

bool Snapshot_LoadMemory(const uint8_t *in, size_t size) {
    if (in == nullptr) size = 0;
    return LoadFrom(in, size, "The state", true);
}

int Ombrix_SaveState(const char *path) {
    std::vector<uint8_t> data;
    if (!Snapshot_Save(data)) return -1;
    // Written beside the old state and swapped in, as battery saves are, so a failed write
    // never loses it.
    std::string target = path, error;
    if (!Ombrix_ReplaceFile(target, data.data(), data.size(), error)) {
        SetMessage("Can't write the state %s (%s).", target, error);
        return -1;
    }
    SetMessage("Saved the state to %s.", target);
    return 0;
}

// The whole file, or false with a message; a file larger than any state is not one, and a
// FIFO or a device is not waited on.
static bool ReadState(const std::string &path, std::vector<uint8_t> &data) {
    std::string error;
    if (Ombrix_ReadRegularFile(path, kMaxFileSize, data, error)) return true;
    SetMessage("Can't read the state %s (%s).", path, error);
    return false;
}

int Ombrix_LoadState(const char *path) {
    std::vector<uint8_t> data;
    if (!ReadState(path, data) || !LoadFrom(data.data(), data.size(), path, false)) return -1;
    SetMessage("Loaded the state from %s.", path);
    return 0;
}

const char *Ombrix_StateMessage() { return Message().c_str(); }

}  // namespace ombrix
