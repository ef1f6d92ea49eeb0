// The window's frames in order: where each frame's input comes from (the player, a movie, the
// rewind history), the frame's command, and what is kept of it afterwards.
#pragma once
#include <cstdint>
#include "core/movie.h"

namespace ombrix {

// Needs nothing; the number of the next vertical blank (line n of a movie is the input of the
// n-th), counted from power-on.
uint32_t Timeline_Frame();
// True while this vertical blank is one of the frames replayed on the way to the frame a
// rewind step shows: no events, no pacing, nothing shown.
bool Timeline_Silent();
// Needs the pads as the player holds them, at vertical blank; replaces them by the frame's
// input (a movie's line, or the history's while rewinding), carries out the frame's command
// before the buttons reach the game, and keeps the input for a movie being recorded.
void Timeline_Input(uint32_t *pad1, uint32_t *pad2);
// Needs the console between two lines (Ombrix_Wait); after a vertical blank, keeps the frame
// in the rewind history, or goes one frame back while rewinding.
void Timeline_AfterLine();
// The rewind key held (true) or let go.
void Timeline_SetRewind(bool held);
// True while rewinding: the key held, or a step still replaying.
bool Timeline_Rewinding();
// Needs a command (MOVIE_SOFT_RESET); carried out at the next vertical blank as a movie's.
void Timeline_RequestCommand(uint8_t command);
// Needs the frame a state that was just loaded belongs to; the history starts afresh there.
void Timeline_StateLoaded(uint32_t frame);
// Needs nothing; back to frame 0 with an empty history, no command waiting, not rewinding.
void Timeline_Reset();

}  // namespace ombrix
