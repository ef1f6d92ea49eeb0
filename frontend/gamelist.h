// The game list: the images of a folder, the recently played first, and the list's history.
#pragma once
#include <SDL.h>
#include <string>
#include <vector>

namespace ombrix {

struct GameEntry {
    std::string path;     // as opened: the folder's path joined with the name
    std::string name;     // the path below the folder, as the list shows it
    bool recent = false;  // among the last played, so shown first
    std::string error;    // why the image was refused when it was tried, or ""
};

// The history keeps this many games.
constexpr size_t GAMELIST_RECENT = 10;
// Folders deeper than this below the list's folder, and images beyond this count, are left out:
// a folder of everything should not keep the window from opening.
constexpr int GAMELIST_MAX_DEPTH = 8;
constexpr size_t GAMELIST_MAX_ENTRIES = 20000;

// Needs a folder; every .nes image in it and its sub-folders (links to folders are not
// followed), sorted by name without regard to case. Returns false with the reason in error
// when the folder cannot be read.
bool GameList_Scan(const std::string &folder, std::vector<GameEntry> &out, std::string &error);
// Needs the scanned entries and the history (newest first); moves the games of the history to
// the front in its order, marked recent, the rest staying sorted.
void GameList_Order(std::vector<GameEntry> &entries, const std::vector<std::string> &recent);

// Where the history is kept: $XDG_STATE_HOME/ombrix/recent, else ~/.local/state/ombrix/recent;
// "" when neither variable is set.
std::string GameList_HistoryPath();
// Needs nothing; the history's paths, newest first (none when there is no file or it cannot be
// read: a message then says why).
std::vector<std::string> GameList_ReadHistory();
// Needs the path of a game just started; puts it first in the history (at most
// GAMELIST_RECENT kept), written through a temporary renamed into place. False with a message
// when it cannot be written.
bool GameList_Remember(const std::string &path);
// The absolute form of a path (its folder resolved), so one game has one name in the history.
std::string GameList_Absolute(const std::string &path);

// Needs the window open and the entries; shows the list and lets the player choose with the
// arrows, Page Up/Down, Home/End and Return. Returns the index chosen, or -1 for Escape, a
// closed window or a quit signal. selected is where the cursor starts and stays.
int GameList_Choose(const std::string &title, const std::vector<GameEntry> &entries, int &selected);

}  // namespace ombrix
