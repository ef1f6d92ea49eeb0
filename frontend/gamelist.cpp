// The game list's contents: scanning a folder for images, the recently played first, history.
#include "frontend/gamelist.h"
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include "core/safefile.h"

namespace ombrix {

namespace {

// Finds the game images under a folder and keeps a text file of the games played last, so that a
// list can show those first. GameList_Scan fills the entries in name order, and GameList_Order
// then moves the remembered ones to the front. GameList_Remember reads the history back, puts the
// new game on top and rewrites the file, one absolute path a line. Both sides of that match go
// through GameList_Absolute, so a game is recognised however its folder was spelled.
constexpr size_t kMaxHistoryBytes = 64 * 1024;

// The length test keeps the pointer from stepping before the name's start and refuses a bare
// ".nes"; "a.NES" passes.
bool IsImageName(const char *name) {
    size_t length = std::strlen(name);
    return length > 4 && strcasecmp(name + length - 4, ".nes") == 0;
}

// Lists one folder into out (names below the list's folder in prefix), then its sub-folders.
void ScanFolder(const std::string &folder, const std::string &prefix, int depth,
                std::vector<GameEntry> &out) {
    DIR *dir = opendir(folder.c_str());
    if (!dir) return;
    // Sub-folders are visited only after closedir, so a deep tree holds one directory open at a
    // time.
    std::vector<std::string> folders;
    while (const dirent *item = readdir(dir)) {
        if (item->d_name[0] == '.') continue;  // ., .. and hidden files
        std::string path = folder + "/" + item->d_name;
        struct stat info;
        // lstat: a link to a folder is not followed (it could lead back up); a link to an
        // image is an image.
        if (lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            folders.push_back(item->d_name);
        } else if (IsImageName(item->d_name) && out.size() < GAMELIST_MAX_ENTRIES) {
            out.push_back({path, prefix + item->d_name, false, ""});
        }
    }
    closedir(dir);
    // The list's own folder is depth 0; a folder at the limit still has its images listed, but not
    // its sub-folders.
    if (depth >= GAMELIST_MAX_DEPTH) return;
    for (const std::string &name : folders)
        ScanFolder(folder + "/" + name, prefix + name + "/", depth + 1, out);
}

// Names equal but for case fall back to byte order, so "A.nes" and "a.nes" always sort the same
// way.
bool NameBefore(const GameEntry &a, const GameEntry &b) {
    int order = strcasecmp(a.name.c_str(), b.name.c_str());
    return order != 0 ? order < 0 : a.name < b.name;
}

// Makes each missing folder of path (its last part is the file).
void MakeFolders(const std::string &path) {
    // Starting at 1 skips the root slash. Results are ignored because a folder that exists already
    // fails too; a real failure shows when the file is written.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

}  // namespace

bool GameList_Scan(const std::string &folder, std::vector<GameEntry> &out, std::string &error) {
    out.clear();
    // Opened only to report a bad folder, since ScanFolder passes over one silently; an empty
    // folder succeeds with no entries.
    DIR *dir = opendir(folder.c_str());
    if (!dir) {
        error = folder + ": " + std::strerror(errno);
        return false;
    }
    closedir(dir);
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    ScanFolder(base, "", 0, out);
    std::sort(out.begin(), out.end(), NameBefore);
    return true;
}

// Entries A, B, C with recent C, X, A become C, A, B: history order first, then the rest as they
// came.
void GameList_Order(std::vector<GameEntry> &entries, const std::vector<std::string> &recent) {
    if (recent.empty()) return;
    std::vector<std::string> absolute;
    for (const GameEntry &e : entries) absolute.push_back(GameList_Absolute(e.path));
    std::vector<GameEntry> front, rest;
    std::vector<bool> taken(entries.size(), false);
    for (const std::string &path : recent) {
        auto at = std::find(absolute.begin(), absolute.end(), path);
        size_t i = static_cast<size_t>(at - absolute.begin());
        // Skips games outside this list and repeats. The end test must come first: there i equals
        // entries.size(), past the end of taken.
        if (at == absolute.end() || taken[i]) continue;
        taken[i] = true;
        front.push_back(entries[i]);
        front.back().recent = true;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (!taken[i]) rest.push_back(entries[i]);
    front.insert(front.end(), rest.begin(), rest.end());
    entries = front;
}

std::string GameList_HistoryPath() {
    const char *state = std::getenv("XDG_STATE_HOME");
    // A relative value is passed over for HOME. An empty result turns the history off for reading
    // and writing alike.
    if (state && state[0] == '/') return std::string(state) + "/ombrix/recent";
    const char *home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/state/ombrix/recent";
    return "";
}

std::vector<std::string> GameList_ReadHistory() {
    std::vector<std::string> paths;
    std::string path = GameList_HistoryPath(), error;
    if (path.empty()) return paths;
    std::vector<uint8_t> bytes;
    OpenFailure why = OpenFailure::None;
    if (!Ombrix_ReadRegularFile(path, kMaxHistoryBytes, bytes, error, &why)) {
        // No file yet is normal before the first game is remembered, so only other failures are
        // reported.
        if (why != OpenFailure::Missing)
            std::fprintf(stderr, "Can't read the list's history %s (%s).\n", path.c_str(),
                         error.c_str());
        return paths;
    }
    std::string text(bytes.begin(), bytes.end()), line;
    for (size_t start = 0; start < text.size() && paths.size() < GAMELIST_RECENT;) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts.
        if (end == std::string::npos) end = text.size();
        line = text.substr(start, end - start);
        if (!line.empty() && line[0] == '/') paths.push_back(line);
        start = end + 1;
    }
    return paths;
}

bool GameList_Remember(const std::string &game) {
    std::string path = GameList_HistoryPath(), absolute = GameList_Absolute(game);
    // A name with a line break cannot be a line of the file; such a game is not remembered.
    if (path.empty() || absolute.find('\n') != std::string::npos) return false;
    std::vector<std::string> paths = GameList_ReadHistory();
    // Removing the old entry first makes a replayed game move up instead of appearing twice: B, A
    // becomes A, B.
    paths.erase(std::remove(paths.begin(), paths.end(), absolute), paths.end());
    paths.insert(paths.begin(), absolute);
    if (paths.size() > GAMELIST_RECENT) paths.resize(GAMELIST_RECENT);
    std::string text, error;
    for (const std::string &p : paths) text += p + "\n";
    MakeFolders(path);
    if (!Ombrix_ReplaceFile(path, reinterpret_cast<const uint8_t *>(text.data()), text.size(),
                            error)) {
        std::fprintf(stderr, "Can't write the list's history %s (%s).\n", path.c_str(),
                     error.c_str());
        return false;
    }
    return true;
}

// Only the folder is resolved, so a linked image keeps its own name. From /home/u, "a.nes" gives
// "/home/u/a.nes"; when the folder can't be resolved the path comes back unchanged.
std::string GameList_Absolute(const std::string &path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".")
                         : slash == 0               ? std::string("/")
                                                    : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return path;
    std::string out = resolved;
    return (out == "/" ? out : out + "/") + name;
}

}  // namespace ombrix
