// File-system helpers for tests of saving: a full disk on demand, folder listings.
#pragma once
#include <sys/resource.h>
#include <functional>
#include <string>
#include <vector>

namespace ombrix::test {

// While alive, this process cannot make any file longer (as on a full disk): writes fail with
// EFBIG instead of raising SIGXFSZ. Works for root too, unlike a read-only folder.
class NoFileSpace {
public:
    NoFileSpace();
    ~NoFileSpace();
    NoFileSpace(const NoFileSpace &) = delete;
    NoFileSpace &operator=(const NoFileSpace &) = delete;

private:
    rlimit saved_{};
    void (*saved_handler_)(int) = nullptr;
};

// What f writes to standard error, through a pipe (so also while NoFileSpace is alive).
std::string StderrOf(const std::function<void()> &f);

// The names in a folder (without "." and ".."), sorted.
std::vector<std::string> FilesIn(const std::string &dir);

}  // namespace ombrix::test
