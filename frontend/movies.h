// Movies in the window: --record FILE writes the run's input from power-on as an fm2 movie,
// --play FILE plays one (read-only) and then hands the controllers back to the player.
#pragma once
#include <cstdint>
#include <string>
#include "core/movie.h"

namespace ombrix {

// Needs the image loaded; starts recording from power-on into path (written there at once, so
// a path that cannot be written is refused before the game runs). False with a message.
bool Movies_StartRecording(const std::string &path, const std::string &image, std::string &error);
// Needs the image loaded; reads the movie and checks it was made on this image. False with a
// message; nothing plays then.
bool Movies_StartPlaying(const std::string &path, std::string &error);
// Needs the console at the first Ombrix_Menu; loads the movie's start state, if it has one.
// False with a message when that state is refused.
bool Movies_Begin(std::string &error);
// True while a movie is recorded or played.
bool Movies_Active();
// While a movie plays and holds line `frame`: true with that line in input. The first frame
// past its end says that the player has the controllers again.
bool Movies_PlayInput(uint32_t frame, MovieFrame &input);
// Needs the input frame `frame` took; kept as the movie's line `frame` while recording. A
// frame before the movie's end (after a rewind) cuts the movie there and counts a rerecord.
void Movies_Record(uint32_t frame, const MovieFrame &input);
// A state was saved to slot (1-9) at frame: a movie being made or played notes where it was.
void Movies_StateSaved(int slot, uint32_t frame);
// Whether slot's state may be loaded now: with a movie, only a state saved during it (why
// otherwise says so).
bool Movies_StateMayLoad(int slot, std::string &why);
// Needs slot's state just loaded; the frame it belongs to. Recording, the movie goes back to
// that frame (cut there) and counts a rerecord.
uint32_t Movies_StateLoaded(int slot, uint32_t current_frame);
// The movie key (F10): starts recording from the current moment, or stops the recording and
// writes it. Carried out between two lines (Movies_AfterLine).
void Movies_Key();
// True while the movie key's request waits for the end of the line.
bool Movies_Pending();
// Needs the console between two lines: carries out the movie key's request. Recording from the
// current moment goes into the first free GAME-N.fm2 beside the image (game.nes), which
// starts from a state kept beside it as GUID.ss; the frames count from 0 there.
void Movies_AfterLine();
// At the end of a game (the run, or one game of the list): writes the recording, and the
// movie is over. False with a message when it cannot be written.
bool Movies_Finish(std::string &error);

}  // namespace ombrix
