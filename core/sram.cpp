// Battery RAM files: a run-length code with an escape byte chosen per file.
#include "core/sram.h"
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "core/state.h"

namespace ombrix {

std::string szRomName;
std::string szSaveName;
int32_t nSRAM_SaveFlag;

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

ReadResult ReadWholeFile(const std::string &path, std::vector<uint8_t> &data) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
    data.resize(kMaxFileSize + 1);
    size_t got = std::fread(data.data(), 1, data.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    data.resize(got);
    return failed ? ReadResult::kFailed : ReadResult::kRead;
}

// Decodes into SRAM; returns false when the data was short or a run passed the end.
bool Decode(const std::vector<uint8_t> &data) {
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
    return true;
}

uint8_t ChooseEscape() {
    uint32_t counts[256] = {};
    for (size_t i = 0; i < kSramSize; i += 2) counts[SRAM[i]]++;
    int escape = 0;
    for (int v = 1; v < 256; ++v)
        if (counts[v] < counts[escape]) escape = v;
    return static_cast<uint8_t>(escape);
}

std::vector<uint8_t> Encode() {
    std::vector<uint8_t> out;
    out.reserve(kMaxFileSize);
    uint8_t escape = ChooseEscape();
    out.push_back(escape);
    for (size_t i = 0; i < kSramSize;) {
        uint8_t value = SRAM[i];
        size_t run = 1;
        while (i + run < kSramSize && run < 256 && SRAM[i + run] == value) ++run;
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

int LoadSRAM() {
    nSRAM_SaveFlag = 0;
    if (ROM_SRAM == 0) return 0;
    nSRAM_SaveFlag = 1;
    szSaveName = SaveNameFor(szRomName);

    std::vector<uint8_t> data;
    std::string source = szSaveName;
    ReadResult result = ReadWholeFile(source, data);
    std::string legacy = LegacySaveNameFor(szRomName);
    if (result == ReadResult::kMissing && !legacy.empty() && legacy != szSaveName) {
        source = legacy;
        result = ReadWholeFile(source, data);
    }
    if (result == ReadResult::kMissing) return -1;
    if (result == ReadResult::kFailed) {
        // Saving over a file we could not read would destroy it; an old-name file is never
        // written, so saving under the new name stays safe.
        bool old_name = source != szSaveName;
        std::fprintf(stderr, "Can't read the battery save %s (%s); it will not be overwritten.\n",
                     source.c_str(), std::strerror(errno));
        if (!old_name) nSRAM_SaveFlag = 0;
        return -1;
    }
    if (!Decode(data))
        std::fprintf(stderr, "The battery save %s is damaged; loaded what it holds.\n",
                     source.c_str());
    return 0;
}

int SaveSRAM() {
    if (nSRAM_SaveFlag == 0) return 0;
    std::vector<uint8_t> data = Encode();

    // Write beside the old save and swap it in, so a failed write never loses the old one.
    std::string temp = szSaveName + ".tmp";
    std::FILE *file = std::fopen(temp.c_str(), "wb");
    bool ok = file != nullptr;
    if (ok) {
        ok = std::fwrite(data.data(), 1, data.size(), file) == data.size();
        // On disk before it replaces the old save, so a crash cannot leave an empty file.
        ok = ok && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
        ok = (std::fclose(file) == 0) && ok;
    }
    if (ok) ok = std::rename(temp.c_str(), szSaveName.c_str()) == 0;
    if (!ok) {
        int error = errno;
        std::remove(temp.c_str());
        std::fprintf(stderr, "Can't write the battery save %s (%s).\n", szSaveName.c_str(),
                     std::strerror(error));
        return -1;
    }
    return 0;
}

}  // namespace ombrix
