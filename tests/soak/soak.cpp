// ombrix-soak: emulates the given images in turn, in one process, for a given time, with random
// buttons, and prints the resident memory after every round; fails if it grew.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "core/cartridge.h"
#include "core/loop.h"
#include "headless/host.h"

using namespace ombrix;

namespace {

long ResidentKiB() {
    long pages_total = 0, pages_resident = 0;
    std::FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = -1;
    std::fclose(statm);
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One image for 600 frames (10 s of play) with buttons changing every few frames.
bool Play(const std::string &path, std::mt19937 &random) {
    Headless_Reset();
    Headless_InitPalette();
    Headless.frames_wanted = 600;
    for (uint32_t frame = 0; frame < 600; frame += 1 + random() % 20)
        Headless.input.push_back({frame, static_cast<uint32_t>(random() & 0xFF)});
    if (Ombrix_Load(path.c_str()) < 0) return false;
    Ombrix_Main();
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "Usage: %s SECONDS IMAGE...\n", argv[0]);
        return 2;
    }
    double seconds = std::atof(argv[1]);
    std::vector<std::string> images(argv + 2, argv + argc);
    std::mt19937 random(2026);
    auto start = std::chrono::steady_clock::now();
    long first = -1, last = -1, peak = 0;
    for (int round = 1;; ++round) {
        int played = 0;
        for (const std::string &image : images) played += Play(image, random) ? 1 : 0;
        last = ResidentKiB();
        if (round == 1) first = last;
        peak = last > peak ? last : peak;
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("round %d: %d images, %.0f s, resident %ld KiB\n", round, played, elapsed,
                    last);
        std::fflush(stdout);
        if (elapsed >= seconds) break;
    }
    // After the first round every buffer exists; anything beyond a little allocator slack is a
    // leak.
    bool flat = last - first <= 1024;
    std::printf("resident after the first round %ld KiB, at the end %ld KiB, peak %ld KiB: %s\n",
                first, last, peak, flat ? "flat" : "GREW");
    return flat ? 0 : 1;
}
