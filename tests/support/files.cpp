// File-system helpers for tests of saving.
#include "tests/support/files.h"
#include <dirent.h>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

namespace ombrix::test {

// Lets a test make file writes fail and see what the code under test reports. NoFileSpace lowers
// the soft file-size limit to 0 and ignores SIGXFSZ, and its destructor restores both. StderrOf
// swaps descriptor 2 for a pipe while f runs.
NoFileSpace::NoFileSpace() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

NoFileSpace::~NoFileSpace() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
}

std::string StderrOf(const std::function<void()> &f) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "(no pipe)";
    // Sends text buffered earlier to the real stderr, not into the pipe.
    std::fflush(stderr);
    int saved = dup(2);
    dup2(pipe_fds[1], 2);
    close(pipe_fds[1]);
    f();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    char buf[4096];
    // Reading starts only after f returns, so its output must fit in the pipe. Non-blocking mode
    // ends the loop once the pipe is empty.
    fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(pipe_fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(pipe_fds[0]);
    return text;
}

std::vector<std::string> FilesIn(const std::string &dir) {
    std::vector<std::string> names;
    if (DIR *folder = opendir(dir.c_str())) {
        while (dirent *entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace ombrix::test
