// Save-state files: a checked header, then the listed state as named blocks.
//
// Layout: "OMBRIXSS", format version, board number, image CRC-32, block count, payload size,
// payload CRC-32; then per block a name (length byte and text), its kind, its size and its
// bytes. Header, sizes and pointers are little-endian; a pointer block holds (region index,
// offset), 0xFFFFFFFF for null. Other blocks are the globals' own bytes.
#include "core/savestate.h"
#include <cstdio>
#include <cstring>
#include <string>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/safefile.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "mapper/mapper.h"
#include "ppu/ppu.h"
#include "sound/apu.h"

namespace ombrix {

namespace {

const char kMagic[8] = {'O', 'M', 'B', 'R', 'I', 'X', 'S', 'S'};
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kNullRegion = 0xFFFFFFFFu;
constexpr size_t kEventBytes = 8;
// Far beyond any real state (the list is under 200 KB); a larger file is not ours.
constexpr size_t kMaxFileSize = 16u << 20;

std::string g_message;
// Taken as the image is read: boards that let the game write their pattern ROM change it.
uint32_t g_image_crc;

void SetMessage(const char *format, const std::string &a, const std::string &b = "") {
    char text[1024];
    std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
    g_message = text;
}

uint32_t Crc32(const uint8_t *data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutU32(std::vector<uint8_t> &out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One entry of the whole list, core or board, as the file sees it.
struct Item {
    SnapshotEntry entry;
    SnapshotForm form;
};

std::vector<Item> CurrentList() {
    std::vector<Item> items;
    for (int i = 0; i < Snapshot_CoreCount(); ++i)
        items.push_back({Snapshot_CoreEntry(i).entry, Snapshot_CoreEntry(i).form});
    for (int i = 0; i < Snapshot_BoardCount(); ++i)
        items.push_back({Snapshot_BoardEntry(i), SnapshotForm::Plain});
    return items;
}

// --- Encoding of the special forms. ---

// Host pixel values become console colours (bit 6 marks a colour found, bit 15 the backdrop
// mark): the headless host and the window number their pixels differently.
uint16_t PaletteToConsole(uint16_t value) {
    for (int c = 0; c < 64; ++c)
        if ((NesPalette[c] & 0x7FFF) == (value & 0x7FFF))
            return static_cast<uint16_t>((value & 0x8000) | 0x40 | c);
    return static_cast<uint16_t>(value & 0x8000);
}

uint16_t PaletteFromConsole(uint16_t stored) {
    uint16_t pixel = (stored & 0x40) ? (NesPalette[stored & 0x3F] & 0x7FFF) : 0;
    return static_cast<uint16_t>((stored & 0x8000) | pixel);
}

void PutPalette(std::vector<uint8_t> &out) {
    for (uint16_t value : PalTable) {
        uint16_t stored = PaletteToConsole(value);
        out.push_back(static_cast<uint8_t>(stored));
        out.push_back(static_cast<uint8_t>(stored >> 8));
    }
}

void PutEvents(std::vector<uint8_t> &out) {
    for (int32_t e = 0; e < cur_event; ++e) {
        PutU32(out, static_cast<uint32_t>(ApuEventQueue[e].time));
        out.insert(out.end(), {ApuEventQueue[e].type, ApuEventQueue[e].data, 0, 0});
    }
}

uint32_t FormSize(const Item &item) {
    if (item.entry.kind == SnapshotKind::Pointer) return 8;
    if (item.form == SnapshotForm::EventQueue)
        return static_cast<uint32_t>(cur_event * kEventBytes);
    return item.entry.size;
}

// The region and offset of a pointer, or false when it points into no known memory.
bool LocatePointer(const uint8_t *p, uint32_t &region, uint32_t &offset) {
    if (p == nullptr) {
        region = kNullRegion;
        offset = 0;
        return true;
    }
    for (int r = 0; r < Snapshot_RegionCount(); ++r) {
        SnapshotRegion reg = Snapshot_Region(r);
        if (reg.base != nullptr && p >= reg.base && p < reg.base + reg.size) {
            region = static_cast<uint32_t>(r);
            offset = static_cast<uint32_t>(p - reg.base);
            return true;
        }
    }
    return false;
}

bool PutItem(std::vector<uint8_t> &out, const Item &item) {
    const SnapshotEntry &e = item.entry;
    size_t length = std::strlen(e.name);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), e.name, e.name + length);
    out.push_back(static_cast<uint8_t>(e.kind));
    PutU32(out, FormSize(item));
    if (e.kind == SnapshotKind::Pointer) {
        const uint8_t *p;
        std::memcpy(&p, e.data, sizeof p);
        uint32_t region, offset;
        if (!LocatePointer(p, region, offset)) {
            SetMessage("Can't save the state: %s points outside the console's memory.", e.name);
            return false;
        }
        // A load refuses a window that runs past its memory, so such a state is never written:
        // it would replace a good file with one that cannot be loaded.
        SnapshotRegion reg = Snapshot_Region(static_cast<int>(region));
        if (p != nullptr && (e.size ? e.size : 1) > reg.size - offset) {
            SetMessage("Can't save the state: %s runs past the end of %s.", e.name, reg.name);
            return false;
        }
        PutU32(out, region);
        PutU32(out, offset);
    } else if (item.form == SnapshotForm::Palette) {
        PutPalette(out);
    } else if (item.form == SnapshotForm::EventQueue) {
        PutEvents(out);
    } else {
        const uint8_t *bytes = static_cast<const uint8_t *>(e.data);
        out.insert(out.end(), bytes, bytes + e.size);
    }
    return true;
}

// --- Decoding. ---

struct Block {
    std::string name;
    uint8_t kind;
    const uint8_t *data;
    uint32_t size;
};

bool ParseBlocks(const uint8_t *p, size_t size, uint32_t count, std::vector<Block> &blocks) {
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 1 > size) return false;
        size_t length = p[at++];
        if (length == 0 || at + length + 5 > size) return false;
        Block block;
        block.name.assign(reinterpret_cast<const char *>(p + at), length);
        at += length;
        block.kind = p[at++];
        block.size = GetU32(p + at);
        at += 4;
        if (block.size > size - at) return false;
        block.data = p + at;
        at += block.size;
        blocks.push_back(block);
    }
    return at == size;
}

// The region a saved pointer names must hold the bytes the pointer reaches.
bool PointerFits(const Item &item, const Block &block) {
    if (block.size != 8) return false;
    uint32_t region = GetU32(block.data), offset = GetU32(block.data + 4);
    // A board's pointer may be null; the core's are always read through.
    if (region == kNullRegion) return item.entry.size == 0 && offset == 0;
    if (region >= static_cast<uint32_t>(Snapshot_RegionCount())) return false;
    SnapshotRegion reg = Snapshot_Region(static_cast<int>(region));
    size_t extent = item.entry.size ? item.entry.size : 1;
    return reg.base != nullptr && extent <= reg.size && offset <= reg.size - extent;
}

bool BlockFits(const Item &item, const Block &block) {
    if (block.kind != static_cast<uint8_t>(item.entry.kind)) return false;
    if (item.entry.kind == SnapshotKind::Pointer) return PointerFits(item, block);
    if (item.form == SnapshotForm::EventQueue)
        return block.size % kEventBytes == 0 && block.size / kEventBytes <= APU_EVENT_MAX;
    return block.size == item.entry.size;
}

const Block *FindBlock(const std::vector<Block> &blocks, const char *name) {
    for (const Block &b : blocks)
        if (b.name == name) return &b;
    return nullptr;
}

// Values that index the console's tables, with the ranges the registers can hold: a file that
// passes its checksum with one of them out of range was not written by us.
struct Range {
    const char *name;
    uint32_t low, high;
};
const Range kRanges[] = {
    {"PPU_Scanline", 0, SCAN_LINES - 1},
    {"PPU_NameTableBank", 8, 11},
    {"PPU_SP_Height", 8, 16},
    {"PPU_Scr_H_Byte", 0, 31},
    {"PPU_Scr_H_Byte_Next", 0, 31},
    {"PPU_Scr_V_Byte", 0, 31},
    {"PPU_Scr_V_Byte_Next", 0, 31},
    {"PPU_Scr_H_Bit", 0, 7},
    {"PPU_Scr_H_Bit_Next", 0, 7},
    {"PPU_Scr_V_Bit", 0, 7},
    {"PPU_Scr_V_Bit_Next", 0, 7},
};

bool Scalar(const std::vector<Block> &blocks, const char *name, uint32_t &v) {
    const Block *b = FindBlock(blocks, name);
    if (!b || b->size > 4) return false;
    v = 0;
    std::memcpy(&v, b->data, b->size);
    return true;
}

bool ValuesInRange(const std::vector<Block> &blocks) {
    uint32_t v;
    for (const Range &r : kRanges)
        if (!Scalar(blocks, r.name, v) || v < r.low || v > r.high) return false;
    if (!Scalar(blocks, "PPU_SP_Height", v) || (v != 8 && v != 16)) return false;
    const Block *queue = FindBlock(blocks, "ApuEventQueue");
    return Scalar(blocks, "cur_event", v) && queue && v == queue->size / kEventBytes;
}

// Every listed entry once, nothing else: a state of another build of the list is refused.
bool Matches(const std::vector<Item> &items, const std::vector<Block> &blocks,
             const std::string &path) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (blocks[j].name == blocks[i].name) {
                SetMessage("%s is damaged: it holds %s twice.", path, blocks[i].name);
                return false;
            }
        bool known = false;
        for (const Item &item : items) known = known || blocks[i].name == item.entry.name;
        if (!known) {
            SetMessage("%s holds state this version does not know (%s).", path, blocks[i].name);
            return false;
        }
    }
    for (const Item &item : items) {
        const Block *b = FindBlock(blocks, item.entry.name);
        if (!b) {
            SetMessage("%s lacks the state %s.", path, item.entry.name);
            return false;
        }
        if (!BlockFits(item, *b)) {
            SetMessage("%s is damaged: %s does not fit.", path, item.entry.name);
            return false;
        }
    }
    if (!ValuesInRange(blocks)) {
        SetMessage("%s is damaged: a register holds a value out of range.", path);
        return false;
    }
    return true;
}

void ApplyItem(const Item &item, const Block &block) {
    const SnapshotEntry &e = item.entry;
    if (e.kind == SnapshotKind::Pointer) {
        uint32_t region = GetU32(block.data), offset = GetU32(block.data + 4);
        const uint8_t *p = nullptr;
        if (region != kNullRegion) p = Snapshot_Region(static_cast<int>(region)).base + offset;
        std::memcpy(e.data, &p, sizeof p);
    } else if (item.form == SnapshotForm::Palette) {
        for (int i = 0; i < 32; ++i)
            PalTable[i] = PaletteFromConsole(
                static_cast<uint16_t>(block.data[2 * i] | (block.data[2 * i + 1] << 8)));
    } else if (item.form == SnapshotForm::EventQueue) {
        for (uint32_t k = 0; k < block.size / kEventBytes; ++k) {
            const uint8_t *ev = block.data + k * kEventBytes;
            ApuEventQueue[k] = ApuEvent{static_cast<int32_t>(GetU32(ev)), ev[4], ev[5]};
        }
    } else {
        std::memcpy(e.data, block.data, e.size);
    }
}

// The decoded pattern cache follows the pages now in place; the pending-page mask is kept as
// saved, so the next refresh behaves as it would have.
void RebuildCaches() {
    uint8_t pending = ChrBufUpdate;
    for (uint8_t *&prev : pbyPrevBank) prev = nullptr;
    Ombrix_SetupChr();
    ChrBufUpdate = pending;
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
        g_message = "Can't save the state: no image is loaded.";
        return false;
    }
    std::vector<Item> items = CurrentList();
    std::vector<uint8_t> payload;
    for (const Item &item : items)
        if (!PutItem(payload, item)) return false;

    out.assign(kMagic, kMagic + sizeof kMagic);
    PutU32(out, SAVESTATE_VERSION);
    PutU32(out, MapperNo);
    PutU32(out, Snapshot_ImageChecksum());
    PutU32(out, static_cast<uint32_t>(items.size()));
    PutU32(out, static_cast<uint32_t>(payload.size()));
    PutU32(out, Crc32(payload.data(), payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return true;
}

static bool LoadFrom(const std::vector<uint8_t> &in, const std::string &path) {
    if (ROM == nullptr) {
        g_message = "Can't load a state: no image is loaded.";
        return false;
    }
    if (in.size() < kHeaderSize || std::memcmp(in.data(), kMagic, sizeof kMagic) != 0) {
        SetMessage("%s is not an Ombrix save state.", path);
        return false;
    }
    const uint8_t *h = in.data();
    if (GetU32(h + 8) != SAVESTATE_VERSION) {
        SetMessage("%s was saved by another version of Ombrix (state format %s).", path,
                   std::to_string(GetU32(h + 8)));
        return false;
    }
    if (GetU32(h + 12) != MapperNo || GetU32(h + 16) != Snapshot_ImageChecksum()) {
        SetMessage("%s was saved from another image.", path);
        return false;
    }
    uint32_t count = GetU32(h + 20), size = GetU32(h + 24);
    std::vector<Block> blocks;
    if (size != in.size() - kHeaderSize || Crc32(h + kHeaderSize, size) != GetU32(h + 28) ||
        !ParseBlocks(h + kHeaderSize, size, count, blocks)) {
        SetMessage("%s is damaged.", path);
        return false;
    }
    if (!Matches(CurrentList(), blocks, path)) return false;

    // The hooks and everything an init sets up come from the board's init, as at a reset; the
    // saved values then replace all that it set. The list checked above stays the one in
    // force: the init of the same image makes the same list, and must not drop an entry the
    // file was checked against.
    std::vector<SnapshotEntry> board_list;
    for (int i = 0; i < Snapshot_BoardCount(); ++i) board_list.push_back(Snapshot_BoardEntry(i));
    Ombrix_Init();
    Ombrix_SelectMapper();
    Snapshot_ClearBoard();
    for (const SnapshotEntry &e : board_list) Snapshot_AddBoard(e.name, e.kind, e.data, e.size);
    for (const Item &item : CurrentList())
        if (const Block *b = FindBlock(blocks, item.entry.name)) ApplyItem(item, *b);
    RebuildCaches();
    return true;
}

bool Snapshot_Load(const std::vector<uint8_t> &in) { return LoadFrom(in, "The state"); }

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
    if (!ReadState(path, data) || !LoadFrom(data, path)) return -1;
    SetMessage("Loaded the state from %s.", path);
    return 0;
}

const char *Ombrix_StateMessage() { return g_message.c_str(); }

}  // namespace ombrix
