// Save states: the console's whole state in one file or buffer, refused unless it fits the
// running image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ombrix {

// The format files are written in; format 1 files still load.
constexpr uint32_t SAVESTATE_VERSION = 2;

// Writes every listed piece of state into out; needs an image loaded. Returns false (with a
// message) when a pointer leads outside every known memory.
bool Snapshot_Save(std::vector<uint8_t> &out);
// Restores a state made by Snapshot_Save (or by a release of format 1) for the running image.
// Needs an image loaded; returns false (with a message) and leaves the console untouched when
// the data does not fit it or holds a value the console cannot.
bool Snapshot_Load(const std::vector<uint8_t> &in);

// The fast form for programs and rewinding: the same state in the caller's buffer, without a
// checksum. The bytes a snapshot takes now (0 with no image loaded).
size_t Snapshot_MemorySize();
// Needs an image loaded and size >= Snapshot_MemorySize(); false (with a message) otherwise.
bool Snapshot_SaveMemory(uint8_t *out, size_t size);
// Restores a snapshot of Snapshot_SaveMemory, checked as a file is; false with a message and
// the console untouched when it does not fit.
bool Snapshot_LoadMemory(const uint8_t *in, size_t size);

// The same through a file: written beside the old one and renamed over it. 0 or -1.
int Ombrix_SaveState(const char *path);
int Ombrix_LoadState(const char *path);
// What the last save or load did, as a line for the player ("Can't ...", "Saved ...").
const char *Ombrix_StateMessage();

// Notes the CRC-32 of the image just read (program and pattern ROM as in the file); the
// reader calls it before any board can write the pattern ROM.
void Snapshot_NoteImage();
// That CRC-32: the image a state belongs to.
uint32_t Snapshot_ImageChecksum();

}  // namespace ombrix
