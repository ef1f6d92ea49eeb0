// Replacing a file on disk safely: a private temporary beside it, synced, then renamed over it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ombrix {

// Writes size bytes to path through a temporary created exclusively in path's folder (never
// through a link planted there), synced to disk and renamed over path, so readers see the old
// file or the whole new one, and two writers at once leave one of their files whole. Cleans up
// temporaries that crashed runs left behind. Returns true, or false with the reason in error
// and path untouched.
bool Ombrix_ReplaceFile(const std::string &path, const uint8_t *data, size_t size,
                        std::string &error);

// Test seam: when set, called with the temporary's path after it is written and synced and
// before it is renamed over the target.
extern void (*Ombrix_ReplaceFileHook)(const std::string &temp_path);

// Why a file could not be opened for reading.
enum class OpenFailure { None, Missing, Unreadable, Folder, NotRegular };

// Opens path for reading only if it is a regular file: a FIFO or a device (which could block
// for ever or never end) and a folder are refused without waiting for a writer. Returns the
// descriptor (blocking reads from there on), or -1 with why, and errno's text in detail for
// Missing and Unreadable.
int Ombrix_OpenRegularFile(const std::string &path, OpenFailure &why, std::string &detail);

// Reads a whole regular file of at most max_size bytes into out. A FIFO, a device or a folder
// is refused at once (opening never waits for a writer), as is a longer file. Returns true, or
// false with the reason in error (and why, when the caller passes it).
bool Ombrix_ReadRegularFile(const std::string &path, size_t max_size, std::vector<uint8_t> &out,
                            std::string &error, OpenFailure *why = nullptr);

// Makes a fresh private folder named prefix-XXXXXX in $TMPDIR (else /tmp), for tools and
// tests; returns its path, or "" when none could be made.
std::string Ombrix_MakeTempFolder(const std::string &prefix);

// Temporaries older than this many seconds are a crashed run's and may be removed.
constexpr long OMBRIX_STALE_TEMP_SECONDS = 600;

}  // namespace ombrix
