// Replacing a file on disk safely: a private temporary beside it, synced, then renamed over it.
#include "core/safefile.h"
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace ombrix {

void (*Ombrix_ReplaceFileHook)(const std::string &temp_path) = nullptr;

namespace {

// The folder part ("." when there is none) and the name part of a path.
void SplitPath(const std::string &path, std::string &dir, std::string &name) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        dir = ".";
        name = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

bool WriteAll(int fd, const uint8_t *data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "NAME.tmp-XXXXXX" as mkstemp makes them, and the fixed "NAME.tmp" of earlier versions.
bool IsOurTemporary(const std::string &entry, const std::string &name) {
    std::string prefix = name + ".tmp";
    if (entry == prefix) return true;
    return entry.size() == prefix.size() + 7 && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry[prefix.size()] == '-';
}

// Removes temporaries of this file that runs ended by a crash left behind: only regular files
// of ours (a link planted at such a name is left alone), and only old ones, so another
// instance's save in progress is never touched.
void RemoveStaleTemporaries(const std::string &dir, const std::string &name) {
    DIR *folder = opendir(dir.c_str());
    if (!folder) return;
    std::time_t now = std::time(nullptr);
    while (dirent *entry = readdir(folder)) {
        if (!IsOurTemporary(entry->d_name, name)) continue;
        std::string path = dir + "/" + entry->d_name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        if (now - st.st_mtime >= OMBRIX_STALE_TEMP_SECONDS) unlink(path.c_str());
    }
    closedir(folder);
}

// The rename is durable only once the folder itself is on disk; a failure here loses nothing.
void SyncFolder(const std::string &dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::string Reason(const char *what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

bool Ombrix_ReplaceFile(const std::string &path, const uint8_t *data, size_t size,
                        std::string &error) {
    std::string dir, name;
    SplitPath(path, dir, name);
    RemoveStaleTemporaries(dir, name);

    std::vector<char> temp(dir.begin(), dir.end());
    const std::string suffix = "/" + name + ".tmp-XXXXXX";
    temp.insert(temp.end(), suffix.begin(), suffix.end());
    temp.push_back('\0');
    // mkstemp creates the name with O_CREAT | O_EXCL: it fails rather than follow a link.
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = Reason("can't create a temporary file");
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
    if (!ok) error = Reason("can't write");
    if (close(fd) != 0 && ok) {
        ok = false;
        error = Reason("can't write");
    }
    if (ok && Ombrix_ReplaceFileHook) Ombrix_ReplaceFileHook(temp.data());
    if (ok && std::rename(temp.data(), path.c_str()) != 0) {
        ok = false;
        error = Reason("can't replace the file");
    }
    if (!ok) {
        unlink(temp.data());
        return false;
    }
    SyncFolder(dir);
    return true;
}

int Ombrix_OpenRegularFile(const std::string &path, OpenFailure &why, std::string &detail) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ENOENT ? OpenFailure::Missing : OpenFailure::Unreadable;
        detail = std::strerror(errno);
        return -1;
    }
    struct stat st;
    why = OpenFailure::None;
    if (fstat(fd, &st) != 0) {
        why = OpenFailure::Unreadable;
        detail = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = OpenFailure::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        why = OpenFailure::NotRegular;
    }
    if (why != OpenFailure::None) {
        close(fd);
        return -1;
    }
    // Back to blocking reads: the file is regular, so reads never wait for a writer.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool Ombrix_ReadRegularFile(const std::string &path, size_t max_size, std::vector<uint8_t> &out,
                            std::string &error, OpenFailure *why) {
    OpenFailure failure = OpenFailure::None;
    int fd = Ombrix_OpenRegularFile(path, failure, error);
    if (why) *why = failure;
    if (fd < 0) {
        if (failure == OpenFailure::Folder) error = "it is a folder";
        if (failure == OpenFailure::NotRegular) error = "not a regular file";
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (!ok) error = std::strerror(errno);
    if (ok && static_cast<uint64_t>(st.st_size) > max_size) {
        error = "larger than " + std::to_string(max_size) + " bytes";
        ok = false;
    }
    if (ok) {
        out.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                ok = false;
            }
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        out.resize(got);  // a file that shrank while being read gives what it still held
    }
    close(fd);
    return ok;
}

std::string Ombrix_MakeTempFolder(const std::string &prefix) {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

}  // namespace ombrix
