// ombrix-headless: runs a cartridge without display or audio device, for tests and tools.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/cheats.h"
#include "core/loop.h"
#include "core/movie.h"
#include "core/quitwatch.h"
#include "core/safefile.h"
#include "core/sram.h"
#include "core/state.h"
#include "cpu/k6502.h"
#include "headless/host.h"
#include "sound/apu.h"

using namespace ombrix;

namespace {

struct Options {
    std::string image;
    uint32_t frames = 60;
    bool frames_given = false;  // --frames was on the command line
    std::string rom_checksum;   // the image's, taken while it is loaded
    std::string input, screenshot, audio, dump, load_state, save_state, play, record;
    bool status = false, bench = false, battery = false;
    std::vector<std::string> cheats;  // Game Genie codes from --cheat
};

const char kUsage[] =
    "Usage: %s IMAGE [--frames N] [--input FILE] [--screenshot FILE] [--audio FILE]\n"
    "       [--status] [--dump FILE] [--bench] [--battery] [--cheat CODE]...\n"
    "       [--load-state FILE] [--save-state FILE] [--play MOVIE] [--record MOVIE]\n";

// Plain digits, 0 to 4294967295: the leading blank or sign that strtoll would take is refused.
bool ParseFrames(const std::string &text, uint32_t &frames) {
    if (text.empty() || text.size() > 10) return false;
    uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
    }
    if (n > UINT32_MAX) return false;
    frames = static_cast<uint32_t>(n);
    return true;
}

bool ParseArgs(int argc, char **argv, Options &opt) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--frames") {
            if (!value(text)) return false;
            if (!ParseFrames(text, opt.frames)) return false;
            opt.frames_given = true;
        } else if (arg == "--play") {
            if (!value(opt.play)) return false;
        } else if (arg == "--record") {
            if (!value(opt.record)) return false;
        } else if (arg == "--input") {
            if (!value(opt.input)) return false;
        } else if (arg == "--screenshot") {
            if (!value(opt.screenshot)) return false;
        } else if (arg == "--audio") {
            if (!value(opt.audio)) return false;
        } else if (arg == "--dump") {
            if (!value(opt.dump)) return false;
        } else if (arg == "--load-state") {
            if (!value(opt.load_state)) return false;
        } else if (arg == "--save-state") {
            if (!value(opt.save_state)) return false;
        } else if (arg == "--cheat") {
            if (!value(text)) return false;
            opt.cheats.push_back(text);
        } else if (arg == "--status") {
            opt.status = true;
        } else if (arg == "--bench") {
            opt.bench = true;
        } else if (arg == "--battery") {
            opt.battery = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return false;
        } else if (opt.image.empty()) {
            opt.image = arg;
        } else {
            return false;
        }
    }
    return !opt.image.empty();
}

// Status protocol of test programs: $6000 holds $80 while running, $81 to ask for a reset,
// otherwise the result; $6001-$6003 hold a signature once the protocol is active.
bool StatusActive() { return SRAM[1] == 0xDE && SRAM[2] == 0xB0 && SRAM[3] == 0x61; }

// Results are single bytes, 0 to 255, so -1 can stand for no result yet.
int g_final_status = -1;
// Set once a reset request has been answered, until the program reports that it is running again.
bool g_reset_done = false;

// Ombrix_PadState calls this at each vertical blank before it reads Headless.stop, so a result
// found here ends the run at that same blank.
void WatchStatus() {
    if (!StatusActive()) return;
    uint8_t status = SRAM[0];
    if (status == 0x80) {
        g_reset_done = false;
    } else if (status == 0x81) {
        // $81 may stay in memory for many frames; without the flag each of them would reset the
        // console again and the test would never get going.
        if (!g_reset_done) {
            g_reset_done = true;
            Ombrix_SoftReset();
        }
    } else {
        g_final_status = status;
        Headless.stop = true;
    }
}

// The message starts at $6004, after the status byte and the signature. The length is bounded by
// the rest of SRAM in case no zero byte ends it.
std::string StatusText() {
    const uint8_t *text = SRAM + 4;
    size_t length = strnlen(reinterpret_cast<const char *>(text), sizeof SRAM - 4);
    return std::string(reinterpret_cast<const char *>(text), length);
}

// Scripts are short text files; anything larger (or a FIFO, a device, a folder) is a mistake.
constexpr size_t kMaxScriptBytes = 1u << 20;

bool ReadScript(const std::string &path, std::string &out, std::string &error) {
    std::vector<uint8_t> bytes;
    if (!Ombrix_ReadRegularFile(path, kMaxScriptBytes, bytes, error)) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

// Reads the movie to play and checks it against the loaded image; its frames are then played
// from the first frame on (and its start state loaded first). False after saying why.
bool StartPlaying(Options &opt) {
    Movie movie;
    std::string error;
    if (!Movie_Read(opt.play, movie, error)) {
        std::fprintf(stderr, "%s: can't play the movie (%s)\n", opt.play.c_str(), error.c_str());
        return false;
    }
    if (!movie.rom_checksum.empty() && movie.rom_checksum != opt.rom_checksum) {
        std::fprintf(stderr, "%s was recorded on another image (its romChecksum differs).\n",
                     opt.play.c_str());
        return false;
    }
    if (!movie.start_state.empty()) {
        if (!opt.load_state.empty()) {
            std::fprintf(stderr,
                         "%s starts from its own state; --load-state can't be used with it.\n",
                         opt.play.c_str());
            return false;
        }
        opt.load_state = Movie_StatePath(opt.play, movie);
        Headless.load_state = opt.load_state;
    }
    Headless.play = movie.frames;
    if (!opt.frames_given) Headless.frames_wanted = static_cast<uint32_t>(movie.frames.size());
    return true;
}

std::string BaseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes what was recorded as a movie of this image; a run from a state keeps a copy of that
// state beside the movie, named by the movie's identifier. False after saying why.
bool FinishRecording(const Options &opt) {
    Movie movie;
    movie.rom_filename = BaseName(opt.image);
    movie.rom_checksum = opt.rom_checksum;
    movie.guid = Movie_NewGuid();
    const char *user = std::getenv("USER");
    movie.author = user && *user ? user : "unknown";
    movie.frames = Headless.recorded;
    std::string error;
    if (!opt.load_state.empty()) {
        movie.start_state = movie.guid + ".ss";
        std::vector<uint8_t> state;
        std::string target = Movie_StatePath(opt.record, movie);
        if (!Ombrix_ReadRegularFile(opt.load_state, size_t{16} << 20, state, error) ||
            !Ombrix_ReplaceFile(target, state.data(), state.size(), error)) {
            std::fprintf(stderr, "Can't keep the start state beside %s (%s)\n", opt.record.c_str(),
                         error.c_str());
            return false;
        }
    }
    if (!Movie_Write(opt.record, movie, error)) {
        std::fprintf(stderr, "Can't write the movie %s (%s)\n", opt.record.c_str(), error.c_str());
        return false;
    }
    return true;
}

// The dump is the 0x800 bytes of RAM followed directly by all of SRAM.
bool WriteDump(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(RAM, 1, 0x800, file) == 0x800;
    // The write stands before "&& ok" so it is done even when the first one failed. fclose counts
    // too, since buffered bytes may fail only when they are flushed.
    ok = std::fwrite(SRAM, 1, sizeof SRAM, file) == sizeof SRAM && ok;
    return (std::fclose(file) == 0) && ok;
}

// A quit signal ends the run at the next frame with the battery saved; the other outputs
// are not written (the run did not reach its last frame), and the status says which signal.
int Interrupted(const Options &opt) {
    if (opt.battery) SaveSRAM();
    return 128 + Ombrix_QuitSignal();
}

// The same when the frame never ends: the watchdog saves the last whole frame's battery RAM.
int SaveOnStuckQuit(int signal) {
    SRAM_SaveCopy();
    return 128 + signal;
}

}  // namespace

int main(int argc, char **argv) {
    Ombrix_IgnoreFileSizeSignal();
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, kUsage, argv[0]);
        return argc < 2 ? 0 : 2;
    }

    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = opt.frames;
    Headless.capture_audio = !opt.audio.empty();
    // Pictures and samples nobody asked for are not made; the program sees no difference. The
    // screenshot is of the last frame, so that one alone is copied.
    Headless.capture_frame = false;
    Headless.capture_last = !opt.screenshot.empty();
    // A state to be saved carries the channels' phases, so then the sound is made in full.
    ApuCountOnly = (Headless.capture_audio || !opt.save_state.empty()) ? 0 : 1;
    if (!opt.input.empty()) {
        std::string text, error;
        if (!ReadScript(opt.input, text, error)) {
            std::fprintf(stderr, "%s: can't read the input script (%s)\n", opt.input.c_str(),
                         error.c_str());
            return 2;
        }
        if (!Headless_ParseInput(text, Headless.input, error)) {
            std::fprintf(stderr, "%s: %s\n", opt.input.c_str(), error.c_str());
            return 2;
        }
    }
    if (opt.status) Headless.on_vblank = WatchStatus;
    Headless.load_state = opt.load_state;
    Headless.save_state = opt.save_state;

    szRomName = opt.image;
    if (Ombrix_Load(szRomName.c_str()) < 0) {
        // A refused board has said so already; anything else says why here.
        if (!Ombrix_LoadError().empty()) std::fprintf(stderr, "%s\n", Ombrix_LoadError().c_str());
        return 1;
    }
    if (opt.battery) LoadSRAM();
    for (const std::string &problem : Cheats_Start(opt.image, opt.cheats))
        std::fprintf(stderr, "%s\n", problem.c_str());
    opt.rom_checksum = Movie_RomChecksum();
    if (!opt.play.empty() && !StartPlaying(opt)) return 2;
    Headless.recording = !opt.record.empty();
    Ombrix_WatchQuitSignals(SaveOnStuckQuit);

    auto start = std::chrono::steady_clock::now();
    if (opt.frames > 0) Ombrix_Main();
    Ombrix_QuitServiced();
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (Ombrix_QuitSignal()) return Interrupted(opt);

    int code = Headless.state_failed ? 2 : 0;
    if (!opt.record.empty() && !Headless.state_failed && !FinishRecording(opt)) code = 2;
    if (opt.battery && SaveSRAM() != 0) code = 2;  // SaveSRAM has said why
    if (!opt.screenshot.empty() && !Headless_WritePng(opt.screenshot, Headless.frame)) {
        std::fprintf(stderr, "Can't write %s\n", opt.screenshot.c_str());
        code = 2;
    }
    if (!opt.audio.empty() && !Headless_WriteWav(opt.audio, Headless.output)) {
        std::fprintf(stderr, "Can't write %s\n", opt.audio.c_str());
        code = 2;
    }
    if (!opt.dump.empty() && !WriteDump(opt.dump)) {
        std::fprintf(stderr, "Can't write %s\n", opt.dump.c_str());
        code = 2;
    }
    if (opt.bench) {
        double fps = seconds > 0 ? Headless.frames_run / seconds : 0;
        std::printf("%u frames in %.3f s: %.1f frames per second, %.2f times real time\n",
                    Headless.frames_run, seconds, fps, fps / 60.0988);
    }
    if (opt.status) {
        if (g_final_status < 0) {
            std::printf("%s\n", StatusActive() ? StatusText().c_str() : "");
            std::fprintf(stderr, "The test did not finish within %u frames.\n", opt.frames);
            return 2;
        }
        std::printf("%s\n", StatusText().c_str());
        return g_final_status == 0 ? code : 1;
    }
    return code;
}
