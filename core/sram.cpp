// Battery RAM files: a run-length code with an escape byte chosen per file.
#include "core/sram.h"
#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include "core/safefile.h"
#include "core/state.h"

namespace ombrix {

std::string szRomName;
std::string szSaveName;
int32_t nSRAM_SaveFlag;
uint8_t SRAM_RawFile;

namespace {

constexpr size_t kSramSize = sizeof SRAM;
// The longest encoding: the escape, then every byte written as a three-byte item.
constexpr size_t kMaxFileSize = 1 + 3 * kSramSize;

// The battery file of an image: its extension, found in the file name only, becomes "srm".
std::string SaveNameFor(const std::string &rom) {
    size_t slash = rom.find_last_of('/');
    size_t dot = rom.find_last_of('.');
    bool dot_in_name = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (!dot_in_name) return rom + ".srm";
    return rom.substr(0, dot + 1) + "srm";
}

// Earlier versions searched the whole path for the dot; their files are still picked up.
std::string LegacySaveNameFor(const std::string &rom) {
    size_t dot = rom.find_last_of('.');
    if (dot == std::string::npos) return std::string();
    return rom.substr(0, dot + 1) + "srm";
}

enum class ReadResult { kRead, kMissing, kFailed };

ReadResult ReadWholeFile(const std::string &path, std::vector<uint8_t> &data, std::string &error) {
    // Only the first bytes matter (see LoadSRAM); a file of a megabyte is no battery save.
    OpenFailure why = OpenFailure::None;
    if (Ombrix_ReadRegularFile(path, 1u << 20, data, error, &why)) return ReadResult::kRead;
    return why == OpenFailure::Missing ? ReadResult::kMissing : ReadResult::kFailed;
}

// Decodes into SRAM; returns false when the data was short or a run passed the end. used is
// the number of file bytes the 8192 decoded bytes took.
bool Decode(const std::vector<uint8_t> &data, size_t &used) {
    used = 0;
    if (data.empty()) return false;
    uint8_t escape = data[0];
    size_t in = 1, out = 0;
    while (out < kSramSize) {
        if (in >= data.size()) return false;
        uint8_t byte = data[in];
        if (byte != escape) {
            SRAM[out++] = byte;
            in += 1;
            continue;
        }
        if (in + 2 >= data.size()) return false;
        size_t count = size_t{data[in + 2]} + 1;
        bool clipped = out + count > kSramSize;
        if (clipped) count = kSramSize - out;
        std::memset(SRAM + out, data[in + 1], count);
        out += count;
        in += 3;
        if (clipped) return false;
    }
    used = in;
    return true;
}

std::vector<uint8_t> Encode(const uint8_t *ram);

// Other emulators keep battery RAM as the raw 8192 bytes, and some such files are also one
// whole encoding of this format. The file is read as this format only when this program would
// have written exactly these bytes: it decodes to 8192 bytes using every byte, and encoding
// what it decodes to gives the same file back. Every file this program writes passes, so its
// own saves are never misread; a raw file that fails is read raw and saved back raw. A raw
// file that passes too is saved back byte for byte the same either way, so the file itself is
// never changed by the choice.
bool IsRawImage(const std::vector<uint8_t> &data) {
    if (data.size() != kSramSize) return false;
    size_t used = 0;
    bool whole = Decode(data, used) && used == data.size();
    return !(whole && Encode(SRAM) == data);
}

// The bytes of a save that would not decode, kept until they are safe in the ".bak" file.
std::vector<uint8_t> g_damaged_file;

// What the file holds (as last loaded or saved) and what battery RAM held at the last look.
uint8_t g_on_disk[kSramSize];
uint8_t g_last_seen[kSramSize];
uint32_t g_quiet_frames;
uint32_t g_frame;

// Saves come from the main thread and, once, from the quit watchdog (core/quitwatch.h): one at
// a time (recursive: a save may start another on the same thread, as the two-writers test
// does through the replacement hook). The watchdog saves from the copy that the main thread
// refreshes once per frame, never from SRAM itself, which the still running game may be changing.
std::recursive_timed_mutex g_save_mutex;
std::mutex g_copy_mutex;
uint8_t g_copy[kSramSize];
bool g_have_copy;

void RememberOnDisk() {
    std::memcpy(g_on_disk, SRAM, kSramSize);
    std::memcpy(g_last_seen, SRAM, kSramSize);
    g_quiet_frames = 0;
}

uint8_t ChooseEscape(const uint8_t *ram) {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < kSramSize; i += 2) counts[ram[i]]++;
    int escape = 0;
    for (int v = 1; v < 256; ++v)
        if (counts[v] < counts[escape]) escape = v;
    return static_cast<uint8_t>(escape);
}

std::vector<uint8_t> Encode(const uint8_t *ram) {
    std::vector<uint8_t> out;
    out.reserve(kMaxFileSize);
    uint8_t escape = ChooseEscape(ram);
    out.push_back(escape);
    for (size_t i = 0; i < kSramSize;) {
        uint8_t value = ram[i];
        size_t run = 1;
        while (i + run < kSramSize && run < 256 && ram[i + run] == value) ++run;
        if (run > 3 || value == escape) {
            out.insert(out.end(), {escape, value, static_cast<uint8_t>(run - 1)});
        } else {
            out.insert(out.end(), run, value);
        }
        i += run;
    }
    return out;
}

}  // namespace

static int LoadFile() {
    nSRAM_SaveFlag = 0;
    SRAM_RawFile = 0;
    g_damaged_file.clear();
    if (ROM_SRAM == 0) return 0;
    nSRAM_SaveFlag = 1;
    szSaveName = SaveNameFor(szRomName);

    std::vector<uint8_t> data;
    std::string source = szSaveName, error;
    ReadResult result = ReadWholeFile(source, data, error);
    std::string legacy = LegacySaveNameFor(szRomName);
    if (result == ReadResult::kMissing && !legacy.empty() && legacy != szSaveName) {
        source = legacy;
        result = ReadWholeFile(source, data, error);
    }
    if (result == ReadResult::kMissing) return -1;
    if (result == ReadResult::kFailed) {
        // Saving over a file we could not read would destroy it; an old-name file is never
        // written, so saving under the new name stays safe.
        bool old_name = source != szSaveName;
        std::fprintf(stderr, "Can't read the battery save %s (%s); it will not be overwritten.\n",
                     source.c_str(), error.c_str());
        if (!old_name) nSRAM_SaveFlag = 0;
        return -1;
    }
    if (IsRawImage(data)) {
        std::memcpy(SRAM, data.data(), kSramSize);
        SRAM_RawFile = 1;
        return 0;
    }
    size_t used = 0;
    if (!Decode(data, used)) {
        std::fprintf(stderr, "The battery save %s is damaged; loaded what it holds.\n",
                     source.c_str());
        // The first save keeps the original beside the new one; an old-name file is never
        // overwritten, so it needs no copy.
        if (source == szSaveName) g_damaged_file = data;
    }
    return 0;
}

int LoadSRAM() {
    int result = 0;
    {
        std::lock_guard<std::recursive_timed_mutex> lock(g_save_mutex);
        result = LoadFile();
        RememberOnDisk();
    }
    {
        std::lock_guard<std::mutex> lock(g_copy_mutex);
        g_have_copy = false;
    }
    SRAM_KeepCopy();
    return result;
}

// The first of NAME.bak, NAME.bak2, NAME.bak3... that does not exist (not even as a link):
// a second damaged save never replaces the copy of the first. "" when all 999 are taken.
static std::string FreeBackupName(const std::string &save) {
    constexpr int kMaxBackups = 999;
    for (int n = 1; n <= kMaxBackups; ++n) {
        std::string name = save + ".bak" + (n == 1 ? std::string() : std::to_string(n));
        struct stat info;
        if (lstat(name.c_str(), &info) != 0 && errno == ENOENT) return name;
    }
    return std::string();
}

// The save itself, of the given 8 KB; the caller holds g_save_mutex.
static int SaveBytes(const uint8_t *ram) {
    if (nSRAM_SaveFlag == 0) return 0;
    std::string error;
    if (!g_damaged_file.empty()) {
        std::string backup = FreeBackupName(szSaveName);
        if (backup.empty()) {
            std::fprintf(stderr,
                         "Can't keep the damaged battery save: %s.bak to .bak999 are all taken; "
                         "not saving.\n",
                         szSaveName.c_str());
            return -1;
        }
        if (!Ombrix_ReplaceFile(backup, g_damaged_file.data(), g_damaged_file.size(), error)) {
            std::fprintf(stderr, "Can't keep the damaged battery save as %s (%s); not saving.\n",
                         backup.c_str(), error.c_str());
            return -1;
        }
        g_damaged_file.clear();
    }
    // A raw file stays raw, so the other programs that wrote it can still read it.
    std::vector<uint8_t> data =
        SRAM_RawFile ? std::vector<uint8_t>(ram, ram + kSramSize) : Encode(ram);
    if (!Ombrix_ReplaceFile(szSaveName, data.data(), data.size(), error)) {
        std::fprintf(stderr, "Can't write the battery save %s (%s).\n", szSaveName.c_str(),
                     error.c_str());
        return -1;
    }
    std::memcpy(g_on_disk, ram, kSramSize);
    return 0;
}

int SaveSRAM() {
    std::lock_guard<std::recursive_timed_mutex> lock(g_save_mutex);
    return SaveBytes(SRAM);
}

void SRAM_KeepCopy() {
    if (nSRAM_SaveFlag == 0) return;
    std::lock_guard<std::mutex> lock(g_copy_mutex);
    std::memcpy(g_copy, SRAM, kSramSize);
    g_have_copy = true;
}

int SRAM_SaveCopy() {
    uint8_t ram[kSramSize];
    {
        std::lock_guard<std::mutex> lock(g_copy_mutex);
        if (!g_have_copy) return 0;
        std::memcpy(ram, g_copy, kSramSize);
    }
    // A save already under way on the main thread (stuck in a slow disk, say) writes through
    // its own temporary and rename; waiting for it briefly is enough, racing it is not.
    std::unique_lock<std::recursive_timed_mutex> lock(g_save_mutex, std::chrono::milliseconds(200));
    if (!lock.owns_lock()) {
        std::fprintf(stderr, "A battery save is still under way; not saving again.\n");
        return -1;
    }
    return SaveBytes(ram);
}

void SRAM_AutosaveFrame() {
    if (nSRAM_SaveFlag == 0 || ++g_frame % SRAM_AUTOSAVE_LOOK_FRAMES != 0) return;
    if (std::memcmp(SRAM, g_last_seen, kSramSize) != 0) {
        std::memcpy(g_last_seen, SRAM, kSramSize);
        g_quiet_frames = 0;
        return;
    }
    g_quiet_frames += SRAM_AUTOSAVE_LOOK_FRAMES;
    if (g_quiet_frames < SRAM_AUTOSAVE_QUIET_FRAMES) return;
    if (std::memcmp(SRAM, g_on_disk, kSramSize) == 0) return;
    // A failed save is not retried until the game changes its RAM again (the exit save still
    // tries), so a full disk does not print a message every few seconds.
    if (SaveSRAM() != 0) std::memcpy(g_on_disk, SRAM, kSramSize);
}

}  // namespace ombrix
