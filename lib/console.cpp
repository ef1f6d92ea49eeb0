// The Console of the library: one per process, over the core's global state.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include "core/cartridge.h"
#include "core/loop.h"
#include "core/palette.h"
#include "core/safefile.h"
#include "core/savestate.h"
#include "core/state.h"
#include "lib/host.h"
#include "lib/ombrix.h"
#include "sound/apu.h"

namespace ombrix::lib {

namespace {

// The core's state is global: a second console would share it.
bool g_console_open = false;

void ClaimProcess() {
    if (g_console_open)
        throw Error(
            "A console is already open in this process; close it first (the core's state is "
            "global: run one console per process, as the vector environment does).");
}

std::string LoadFailure() {
    if (!Ombrix_LoadError().empty()) return Ombrix_LoadError();
    if (!Host.message.empty()) return Host.message;
    return "The image could not be loaded.";
}

// A path's text replaced in a message, so a temporary file's name never reaches the caller.
std::string Renamed(std::string text, const std::string &path, const std::string &name) {
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path))
        text.replace(at, path.size(), name);
    return text;
}

}  // namespace

Console::Console(const std::string &path) {
    ClaimProcess();
    LibHost_Reset();
    if (Ombrix_Load(path.c_str()) < 0) throw Error(LoadFailure());
    Start();
}

// The core reads images from files: the bytes go through a private temporary one.
Console::Console(const uint8_t *image, size_t size) {
    ClaimProcess();
    LibHost_Reset();
    std::string folder = Ombrix_MakeTempFolder("ombrix-image");
    if (folder.empty()) throw Error("Can't make a temporary folder for the image.");
    std::string path = folder + "/image.nes";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(image, 1, size, file) == size;
    if (file) written = std::fclose(file) == 0 && written;
    int loaded = written ? Ombrix_Load(path.c_str()) : -1;
    std::string failure = written ? Renamed(LoadFailure(), path, "The image") : "";
    std::remove(path.c_str());
    rmdir(folder.c_str());
    if (!written) throw Error("Can't write the image to a temporary file.");
    if (loaded < 0) throw Error(failure);
    Start();
}

// The tables and interrupt lines as Ombrix_Main sets them up, then the power-on state kept
// for Power().
void Console::Start() {
    Palette_Init();
    Ombrix_Init();
    FrameSkip = 0;
    ApuCountOnly = 1;
    g_console_open = open_ = true;
    if (!LibState_Save(power_state_)) {
        Close();
        throw Error(Ombrix_StateMessage());
    }
}

Console::~Console() { Close(); }

void Console::Close() {
    if (!open_) return;
    Ombrix_ReleaseRom();
    open_ = g_console_open = false;
}

void Console::Need() const {
    if (!open_) throw Error("The console is closed.");
}

void Console::Run(int frames, uint8_t pad1, uint8_t pad2, int drawn) {
    Need();
    if (frames < 0) throw Error("The number of frames must not be negative.");
    Host.samples.clear();
    // The buttons are latched as if the last vertical blank had read them, so the game's next
    // read sees them.
    Host.pad1 = pad1;
    Host.pad2 = pad2;
    PAD1_Latch = pad1;
    PAD2_Latch = pad2;
    for (int i = 0; i < frames; ++i) {
        // A frame is drawn only while FrameCnt is 0; drawn or not, the game runs the same.
        FrameCnt = i >= frames - drawn ? 0 : 1;
        Host.pad_reads = 0;
        Ombrix_Cycle();
        Host.frame_count++;
        if (Host.pad_reads == 0) Host.lag_frames++;
    }
    FrameCnt = 0;
}

void Console::SoftReset() {
    Need();
    if (Ombrix_SoftReset() < 0) throw Error(Host.message);
}

void Console::Power() {
    Need();
    if (!LibState_Load(power_state_.data(), power_state_.size()))
        throw Error(Ombrix_StateMessage());
}

const uint8_t *Console::Frame() const { return LibHost_Colours(Host.last); }

const uint8_t *Console::PreviousFrame() const { return LibHost_Colours(Host.last ^ 1); }

const uint16_t *Console::RawFrame() const { return Host.raw[Host.last]; }

const uint16_t *Console::RawPreviousFrame() const { return Host.raw[Host.last ^ 1]; }

void Console::FrameRgb(uint8_t *out) const {
    const uint8_t *frame = Frame();
    for (size_t i = 0; i < FRAME_PIXELS; ++i, out += 3) {
        const NesColor &c = NesPaletteRGB[frame[i] & 0x3F];
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
    }
}

void Console::SetSound(bool on) {
    Need();
    Host.sound = on;
    ApuCountOnly = on ? 0 : 1;
}

bool Console::Sound() const { return Host.sound; }

const std::vector<uint8_t> &Console::Samples() const { return Host.samples; }

View Console::Ram() {
    Need();
    return {RAM, 0x800};
}

View Console::Sram() {
    Need();
    return {SRAM, sizeof SRAM};
}

View Console::Vram() {
    Need();
    return {PPURAM, sizeof PPURAM};
}

View Console::Oam() {
    Need();
    return {SPRRAM, sizeof SPRRAM};
}

uint64_t Console::FrameCount() const { return Host.frame_count; }

uint64_t Console::LagFrames() const { return Host.lag_frames; }

size_t Console::SnapshotSize() {
    Need();
    std::vector<uint8_t> state;
    if (!LibState_Save(state)) throw Error(Ombrix_StateMessage());
    return state.size();
}

size_t Console::Snapshot(uint8_t *out, size_t capacity) {
    Need();
    static std::vector<uint8_t> state;
    if (!LibState_Save(state)) throw Error(Ombrix_StateMessage());
    if (state.size() > capacity)
        throw Error("The snapshot needs " + std::to_string(state.size()) +
                    " bytes, the buffer has " + std::to_string(capacity) + ".");
    std::memcpy(out, state.data(), state.size());
    return state.size();
}

void Console::Restore(const uint8_t *data, size_t size) {
    Need();
    if (!LibState_Load(data, size)) throw Error(Ombrix_StateMessage());
}

void Console::SaveStateFile(const std::string &path) {
    Need();
    if (Ombrix_SaveState(path.c_str()) != 0) throw Error(Ombrix_StateMessage());
}

void Console::LoadStateFile(const std::string &path) {
    Need();
    if (Ombrix_LoadState(path.c_str()) != 0) throw Error(Ombrix_StateMessage());
}

}  // namespace ombrix::lib
