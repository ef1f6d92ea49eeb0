// Fuzz target: save states of several boards, changed block by block (edge values, pointers at
// their memories' edges, blocks dropped, doubled or resized) and signed anew, loaded into their
// image. A refused state must leave the game as it was; a loaded one must run with full sound
// synthesis and save again into a state that loads.
//
// Input: [name length] [name of the image] [the state file]. The name is a path under the
// build folder ("demo.nes", "fixtures/resume_4.nes", "state-images/board-69.nes") or the
// source folder ("tests/states/demo.nes"). The custom mutator keeps the name and changes the
// state through its structure, since a byte-level change would almost always be refused by
// the framing before any range check is reached; its inputs stay whole state files that the
// headless host can load.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/host.h"
#include "core/loop.h"
#include "core/safefile.h"
#include "core/savestate.h"
#include "core/snapshot.h"
#include "core/state.h"
#include "fuzz/fuzz.h"
#include "fuzz/state_mutate.h"
#include "fuzz/statefile.h"
#include "headless/host.h"
#include "sound/apu.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t max_size);

namespace {

using ombrix::fuzz::StateFile;
using ombrix::fuzz::StateLayout;

// Frames a loaded state runs for: enough for a frame interrupt, the board's counters and one
// full sound frame after the load.
constexpr uint32_t kFrames = 3;

struct Image {
    std::vector<uint8_t> bytes;
    StateLayout layout;  // known once the image has been loaded
    bool layout_known = false;
};

// Only plain relative names of our own folders: the input cannot lead elsewhere.
bool PlainName(const std::string &name) {
    if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
              c == '/'))
            return false;
    return true;
}

// The image of that name, read once; null when there is none (not kept: the fuzzer's own
// guesses at names would fill the table).
Image *ImageNamed(const std::string &name) {
    static std::map<std::string, std::unique_ptr<Image>> images;
    auto found = images.find(name);
    if (found != images.end()) return found->second.get();
    if (!PlainName(name)) return nullptr;
    for (const char *root : {OMBRIX_FUZZ_BUILD_DIR, OMBRIX_SOURCE_DIR}) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (ombrix::Ombrix_ReadRegularFile(std::string(root) + "/" + name, 4u << 20, bytes,
                                           error)) {
            auto image = std::make_unique<Image>();
            image->bytes = std::move(bytes);
            return (images[name] = std::move(image)).get();
        }
    }
    return nullptr;
}

StateLayout LayoutNow() {
    StateLayout layout;
    for (int i = 0; i < ombrix::Snapshot_CoreStructCount(); ++i)
        layout.structs.push_back(ombrix::Snapshot_CoreStruct(i));
    for (int i = 0; i < ombrix::Snapshot_BoardStructCount(); ++i)
        layout.structs.push_back(ombrix::Snapshot_BoardStruct(i));
    for (int r = 0; r < ombrix::Snapshot_RegionCount(); ++r)
        layout.regions.push_back(
            {ombrix::Snapshot_Region(r).name, ombrix::Snapshot_Region(r).size});
    return layout;
}

// The image at power-on, its sound made in full (as a window with sound on), every sample
// mixed; false when it does not load.
bool StartImage(Image &image) {
    ombrix::Headless_Reset();
    ombrix::Headless_InitPalette();
    ombrix::Headless.capture_frame = false;
    ombrix::Headless.capture_audio = true;
    ombrix::Headless.started = true;
    std::string path = ombrix::fuzz::MemoryFile(image.bytes.data(), image.bytes.size());
    if (ombrix::Ombrix_Load(path.c_str()) < 0) return false;
    ombrix::Ombrix_Init();
    ombrix::ApuCountOnly = 0;
    ombrix::APU_Mute = 0;
    if (!image.layout_known) image.layout = LayoutNow();
    image.layout_known = true;
    return true;
}

void PlayOn(uint32_t frames) {
    ombrix::Headless.frames_run = 0;
    ombrix::Headless.frames_wanted = frames;
    ombrix::Headless.stop = false;
    while (ombrix::Ombrix_Menu() != -1) ombrix::Ombrix_Cycle();
}

[[noreturn]] void Finding(const char *what) {
    std::fprintf(stderr, "state_fuzz: %s (last message: %s)\n", what,
                 ombrix::Ombrix_StateMessage());
    std::abort();
}

std::vector<uint8_t> SaveNow(const char *when) {
    std::vector<uint8_t> bytes;
    if (!ombrix::Snapshot_Save(bytes)) Finding(when);
    return bytes;
}

// The header names the loaded image and the payload is signed anew: the loader's own checks
// of ranges and structure are what the input reaches, not the image or checksum test.
void FitHeader(std::vector<uint8_t> &state) {
    if (state.size() < 32) return;
    ombrix::fuzz::PutLe(state.data() + 12, 4, ombrix::MapperNo);
    ombrix::fuzz::PutLe(state.data() + 16, 4, ombrix::Snapshot_ImageChecksum());
    ombrix::fuzz::Resign(state.data(), state.size());
}

// The input's image name and state; false when the input holds no name.
bool Split(const uint8_t *data, size_t size, std::string &name, const uint8_t *&state,
           size_t &state_size) {
    if (size < 1 || size < 1u + data[0]) return false;
    name.assign(reinterpret_cast<const char *>(data + 1), data[0]);
    state = data + 1 + data[0];
    state_size = size - 1 - data[0];
    return true;
}

// How the inputs fared, printed at exit: a run whose states are all refused tests little.
struct Tally {
    uint64_t refused = 0, loaded = 0;
    Tally() {
        std::atexit([] {
            std::fprintf(stderr, "state_fuzz: %llu states loaded and run, %llu refused\n",
                         static_cast<unsigned long long>(Counts().loaded),
                         static_cast<unsigned long long>(Counts().refused));
        });
    }
    static Tally &Counts() {
        static Tally tally;
        return tally;
    }
};

// True when the state loaded (and ran and saved again as it must).
bool CheckState(std::vector<uint8_t> state) {
    FitHeader(state);
    std::vector<uint8_t> before = SaveNow("the image's own state does not save");
    if (!ombrix::Snapshot_Load(state)) {
        Tally::Counts().refused++;
        if (ombrix::Ombrix_StateMessage()[0] == '\0') Finding("a refused state says nothing");
        if (SaveNow("a refused state left a state that does not save") != before)
            Finding("a refused state changed the game");
        return false;
    }
    Tally::Counts().loaded++;
    PlayOn(kFrames);
    std::vector<uint8_t> again = SaveNow("a loaded state ran into a state that does not save");
    if (!ombrix::Snapshot_Load(again)) Finding("a state saved after a loaded one is refused");
    if (SaveNow("a reloaded state does not save") != again)
        Finding("a state saved after a loaded one does not load exactly");
    return true;
}

// The layout of the named image's states; loads it when it has not been loaded yet.
const StateLayout *LayoutOf(const std::string &name) {
    Image *image = ImageNamed(name);
    if (!image) return nullptr;
    if (!image->layout_known && !StartImage(*image)) return nullptr;
    return &image->layout;
}

size_t Output(const std::string &name, const StateFile &state, uint8_t *out, size_t max_size) {
    std::vector<uint8_t> bytes = ombrix::fuzz::WriteState(state);
    if (1 + name.size() + bytes.size() > max_size) return 0;
    out[0] = static_cast<uint8_t>(name.size());
    std::memcpy(out + 1, name.data(), name.size());
    std::memcpy(out + 1 + name.size(), bytes.data(), bytes.size());
    return 1 + name.size() + bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string name;
    const uint8_t *state;
    size_t state_size;
    if (!Split(data, size, name, state, state_size)) return -1;
    Image *image = ImageNamed(name);
    // Without a known image the input tests nothing: kept out of the corpus.
    if (!image || !StartImage(*image)) return -1;
    // A refused state stays out of the corpus: each refusal is one change away from a state
    // that loads, and otherwise refusals (each field's check a feature of its own) crowd out
    // the states that run.
    return CheckState(std::vector<uint8_t>(state, state + state_size)) ? 0 : -1;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t max_size,
                                          unsigned int seed) {
    std::string name;
    const uint8_t *state;
    size_t state_size;
    StateFile file;
    const StateLayout *layout = nullptr;
    if (Split(data, size, name, state, state_size)) layout = LayoutOf(name);
    // Not a state of a known image (libFuzzer's own guesses): left to the byte mutator.
    if (!layout || !ombrix::fuzz::ParseState(state, state_size, file))
        return LLVMFuzzerMutate(data, size, max_size);
    std::mt19937 random(seed);
    for (int attempt = 0; attempt < 4; ++attempt) {
        StateFile changed = file;
        ombrix::fuzz::MutateState(changed, *layout, random, LLVMFuzzerMutate);
        if (size_t n = Output(name, changed, data, max_size)) return n;
    }
    return size;
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t *data1, size_t size1,
                                            const uint8_t *data2, size_t size2, uint8_t *out,
                                            size_t max_out_size, unsigned int seed) {
    std::string name1, name2;
    const uint8_t *state1, *state2;
    size_t state1_size, state2_size;
    StateFile a, b;
    if (!Split(data1, size1, name1, state1, state1_size) ||
        !Split(data2, size2, name2, state2, state2_size) || name1 != name2 ||
        !ombrix::fuzz::ParseState(state1, state1_size, a) ||
        !ombrix::fuzz::ParseState(state2, state2_size, b))
        return 0;
    std::mt19937 random(seed);
    if (!ombrix::fuzz::CrossStates(a, b, random)) return 0;
    return Output(name1, a, out, max_out_size);
}
