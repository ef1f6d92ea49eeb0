// Quit requests by signal, and a watchdog for a run that stops answering them.
#pragma once

namespace ombrix {

// How long the loop has, after a quit signal, to stop by itself before the watchdog steps in.
constexpr int QUIT_WATCH_GRACE_MS = 500;

// Needs nothing; ignores SIGXFSZ, so a file-size limit (ulimit -f) fails a write with EFBIG,
// an ordinary failed save with its message, instead of ending the program. Hosts call it first.
void Ombrix_IgnoreFileSizeSignal();
// Needs a function that saves what must not be lost and returns the exit status; it runs on
// the watchdog's own thread, so it may touch only what is safe there (SRAM_SaveCopy is).
// Makes SIGINT, SIGTERM and SIGHUP quit requests (see Ombrix_QuitSignal) and ignores SIGXFSZ
// as above. When the loop
// has not reported its end (Ombrix_QuitServiced) within QUIT_WATCH_GRACE_MS of the first
// request, calls on_stuck with the signal's number and ends the process with its result.
void Ombrix_WatchQuitSignals(int (*on_stuck)(int signal));
// The number of the first quit signal received, 0 while there is none.
int Ombrix_QuitSignal();
// Needs nothing; tells the watchdog that the loop has ended and the host's own exit is under
// way, so it stands down.
void Ombrix_QuitServiced();

}  // namespace ombrix
