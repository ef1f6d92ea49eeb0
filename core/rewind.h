// Rewind history: a ring of snapshots every few frames and every frame's input, so any frame
// of the last seconds can be rebuilt by loading the snapshot before it and replaying forward.
#pragma once
#include <cstddef>
#include <cstdint>
#include "core/movie.h"

namespace ombrix {

// The default depth of the history, and the frames between two snapshots. Memory decides
// (bench/rewind_bench.cpp): a snapshot every frame would be 130 MB a minute, and the deltas
// between frames' snapshots still 22-86 MB; every 16th frame is 7.6 MB, its capture about 1 us
// a frame (under 0.01% of a core at real time), and going back one frame replays at most 16,
// about half a millisecond.
constexpr uint32_t REWIND_DEFAULT_SECONDS = 60;
constexpr uint32_t REWIND_INTERVAL = 16;
// The console's frames per second, rounded up: depth in frames = seconds x this.
constexpr uint32_t REWIND_FRAMES_PER_SECOND = 61;
// A longer history is refused: 10 minutes is some 70 MB of snapshots.
constexpr uint32_t REWIND_MAX_SECONDS = 600;

// Needs a depth in seconds (0 turns rewind off, at most REWIND_MAX_SECONDS); empties the
// history and sets how far back it reaches.
void Rewind_Configure(uint32_t seconds);
uint32_t Rewind_Seconds();
// Needs nothing; forgets the history (after a state load, a new image...).
void Rewind_Clear();
// Needs the console between two lines, just after the vertical blank of frame `frame`, and the
// input that frame took. Forgets anything recorded for `frame` or later, then keeps the input
// and, when due, a snapshot. Returns false when the snapshot could not be taken.
bool Rewind_Record(uint32_t frame, const MovieFrame &input);
// True when the history holds a snapshot before `frame` and every input up to it, so that
// frame can be rebuilt.
bool Rewind_CanRebuild(uint32_t frame);
// The earliest frame that can still be rebuilt (the one after the oldest snapshot); only
// meaningful when something was recorded.
uint32_t Rewind_Earliest();
// The newest frame recorded, and whether anything is.
uint32_t Rewind_Newest();
bool Rewind_Empty();
// Needs Rewind_CanRebuild(frame); loads the newest snapshot before `frame` and returns its
// frame: the caller then replays the inputs of the frames after it up to `frame`. -1 when the
// snapshot would not load (the console is then untouched).
int64_t Rewind_LoadBefore(uint32_t frame);
// Needs a frame from Rewind_Earliest() - 1 to Rewind_Newest(); its recorded input.
MovieFrame Rewind_Input(uint32_t frame);
// What the history holds now, and the most it can hold for this image: snapshots x their size
// plus the inputs, in bytes.
size_t Rewind_MemoryUsed();
size_t Rewind_MemoryBound();

}  // namespace ombrix
