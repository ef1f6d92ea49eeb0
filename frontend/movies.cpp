// Movies in the window: recording the frames' input, playing a movie's lines, and save states
// taken during a movie, which carry its frame (and, recording, its input up to there).
#include "frontend/movies.h"
#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "core/safefile.h"
#include "core/savestate.h"
#include "core/sram.h"
#include "frontend/frontend.h"
#include "frontend/timeline.h"

namespace ombrix {

namespace {

enum class Mode { None, Recording, Playing };

// What a state saved during the movie goes back to: its frame and the movie up to it.
struct Note {
    bool valid = false;
    uint32_t frame = 0;
    std::vector<MovieFrame> frames;
};

Mode g_mode = Mode::None;
Movie g_movie;
std::string g_path;
bool g_end_said;
Note g_notes[10];
bool g_key_pending;

std::string BaseName(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first GAME-N.fm2 beside the image that is not taken (not even by a dangling link).
std::string FreeMovieName(const std::string &image) {
    size_t slash = image.rfind('/');
    size_t dot = image.rfind('.');
    bool has_dot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    std::string stem = has_dot ? image.substr(0, dot) : image;
    for (int n = 1; n < 10000; ++n) {
        std::string name = stem + "-" + std::to_string(n) + ".fm2";
        struct stat info;
        if (lstat(name.c_str(), &info) != 0) return name;
    }
    return "";
}

void NewMovie(const std::string &image) {
    g_movie = Movie{};
    g_movie.rom_filename = BaseName(image);
    g_movie.rom_checksum = Movie_RomChecksum();
    g_movie.guid = Movie_NewGuid();
    const char *user = std::getenv("USER");
    g_movie.author = user && *user ? user : "unknown";
    for (Note &note : g_notes) note = Note{};
}

// From the state the console is in now: kept beside the movie, and the movie's frames count
// from 0 here, with no rewinding to before it.
void RecordFromHere() {
    std::string path = FreeMovieName(szRomName), error;
    NewMovie(szRomName);
    g_movie.start_state = g_movie.guid + ".ss";
    std::string state = Movie_StatePath(path, g_movie);
    if (path.empty() || Ombrix_SaveState(state.c_str()) != 0) {
        std::fprintf(stderr, "Can't record a movie: %s\n",
                     path.empty() ? "no free movie name" : Ombrix_StateMessage());
        Overlay_Show("Movie not started");
        return;
    }
    if (!Movie_Write(path, g_movie, error)) {
        std::fprintf(stderr, "Can't record the movie %s (%s)\n", path.c_str(), error.c_str());
        Overlay_Show("Movie not started");
        return;
    }
    g_path = path;
    g_mode = Mode::Recording;
    Timeline_StateLoaded(0);
    std::fprintf(stderr, "Recording the movie %s from here (start state %s).\n", path.c_str(),
                 state.c_str());
    Overlay_Show("Recording %s", BaseName(path).c_str());
}

}  // namespace

void Movies_Key() { g_key_pending = true; }

bool Movies_Pending() { return g_key_pending; }

void Movies_AfterLine() {
    if (!g_key_pending) return;
    g_key_pending = false;
    if (g_mode == Mode::Playing) {
        Overlay_Show("A movie is playing");
        return;
    }
    if (g_mode == Mode::None) {
        RecordFromHere();
        return;
    }
    std::string error;
    if (Movies_Finish(error)) {
        Overlay_Show("Movie %s written", BaseName(g_path).c_str());
    } else {
        std::fprintf(stderr, "Can't write the movie %s (%s)\n", g_path.c_str(), error.c_str());
        Overlay_Show("Movie not written");
    }
    g_mode = Mode::None;
}

bool Movies_StartRecording(const std::string &path, const std::string &image, std::string &error) {
    NewMovie(image);
    // Written now: a long recording must not be lost at the end to a path that was never
    // writable.
    if (!Movie_Write(path, g_movie, error)) return false;
    g_path = path;
    g_mode = Mode::Recording;
    return true;
}

bool Movies_StartPlaying(const std::string &path, std::string &error) {
    Movie movie;
    if (!Movie_Read(path, movie, error)) return false;
    if (!movie.rom_checksum.empty() && movie.rom_checksum != Movie_RomChecksum()) {
        error = "it was recorded on another image (its romChecksum differs)";
        return false;
    }
    g_movie = movie;
    g_path = path;
    g_mode = Mode::Playing;
    g_end_said = false;
    return true;
}

bool Movies_Begin(std::string &error) {
    if (g_mode != Mode::Playing || g_movie.start_state.empty()) return true;
    std::string state = Movie_StatePath(g_path, g_movie);
    if (Ombrix_LoadState(state.c_str()) == 0) return true;
    error = Ombrix_StateMessage();
    return false;
}

bool Movies_Active() { return g_mode != Mode::None; }

bool Movies_PlayInput(uint32_t frame, MovieFrame &input) {
    if (g_mode != Mode::Playing) return false;
    if (frame < g_movie.frames.size()) {
        input = g_movie.frames[frame];
        return true;
    }
    if (!g_end_said) {
        g_end_said = true;
        std::fprintf(stderr, "The movie %s ended after %zu frames: the controllers are yours.\n",
                     g_path.c_str(), g_movie.frames.size());
        Overlay_Show("Movie ended: controllers yours");
    }
    return false;
}

void Movies_Record(uint32_t frame, const MovieFrame &input) {
    if (g_mode != Mode::Recording) return;
    if (frame < g_movie.frames.size()) {
        g_movie.frames.resize(frame);
        g_movie.rerecords++;
    }
    // Frames are recorded one after another; a frame past the end cannot happen, but would
    // be held as released buttons rather than shift the movie.
    g_movie.frames.resize(frame, MovieFrame{});
    g_movie.frames.push_back(input);
}

void Movies_StateSaved(int slot, uint32_t frame) {
    if (g_mode == Mode::None || slot < 1 || slot > 9) return;
    Note &note = g_notes[slot];
    note.valid = true;
    note.frame = frame;
    if (g_mode == Mode::Recording)
        note.frames.assign(g_movie.frames.begin(),
                           g_movie.frames.begin() + std::min<size_t>(frame, g_movie.frames.size()));
}

bool Movies_StateMayLoad(int slot, std::string &why) {
    if (g_mode == Mode::None) return true;
    if (slot >= 1 && slot <= 9 && g_notes[slot].valid) return true;
    why = "state " + std::to_string(slot) + " was not saved during this movie";
    return false;
}

uint32_t Movies_StateLoaded(int slot, uint32_t current_frame) {
    if (g_mode == Mode::None || slot < 1 || slot > 9 || !g_notes[slot].valid) return current_frame;
    const Note &note = g_notes[slot];
    if (g_mode == Mode::Recording) {
        g_movie.frames = note.frames;
        g_movie.rerecords++;
    }
    return note.frame;
}

bool Movies_Finish(std::string &error) {
    const Mode mode = g_mode;
    g_mode = Mode::None;
    if (mode != Mode::Recording) return true;
    if (!Movie_Write(g_path, g_movie, error)) return false;
    std::fprintf(stderr, "Movie %s written: %zu frames, %u rerecords.\n", g_path.c_str(),
                 g_movie.frames.size(), g_movie.rerecords);
    return true;
}

}  // namespace ombrix
