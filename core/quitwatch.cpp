// Quit requests by signal, and a watchdog for a run that stops answering them.
#include "core/quitwatch.h"
#include <semaphore.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

namespace ombrix {

namespace {

// The loop reads the request only between frames: a frame that never ends (a hang in the
// core, a state that loops the sound for ever) would leave the signal unanswered. The handler
// may do almost nothing, so it only notes the signal and wakes the watchdog (sem_post is one
// of the few calls allowed there); the watchdog gives the loop its grace, then saves and ends.
// Lock-free, so safe in the handler and read by the other threads without a race.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
sem_t g_wake;
int (*g_on_stuck)(int);
bool g_installed;

std::mutex g_mutex;
std::condition_variable g_serviced_cv;
bool g_serviced;

void OnQuitSignal(int signal) {
    int none = 0;
    if (g_signal.compare_exchange_strong(none, signal)) sem_post(&g_wake);
}

void Watch() {
    while (sem_wait(&g_wake) != 0 && errno == EINTR) {}
    std::unique_lock<std::mutex> lock(g_mutex);
    if (g_serviced_cv.wait_for(lock, std::chrono::milliseconds(QUIT_WATCH_GRACE_MS),
                               [] { return g_serviced; }))
        return;
    lock.unlock();
    int signal = g_signal;
    std::fprintf(stderr,
                 "The emulation did not stop within %d ms of signal %d; saving from the last "
                 "whole frame and ending.\n",
                 QUIT_WATCH_GRACE_MS, signal);
    int status = g_on_stuck ? g_on_stuck(signal) : 1;
    std::fflush(stderr);
    // Not exit(): the main thread is still running the game, and exit handlers and static
    // destructors would run under its feet.
    _exit(status);
}

}  // namespace

void Ombrix_IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

void Ombrix_WatchQuitSignals(int (*on_stuck)(int signal)) {
    g_on_stuck = on_stuck;
    if (g_installed) return;
    g_installed = true;
    sem_init(&g_wake, 0, 0);
    std::thread(Watch).detach();
    Ombrix_IgnoreFileSizeSignal();
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnQuitSignal);
}

int Ombrix_QuitSignal() { return g_signal; }

void Ombrix_QuitServiced() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_serviced = true;
    g_serviced_cv.notify_all();
}

}  // namespace ombrix
