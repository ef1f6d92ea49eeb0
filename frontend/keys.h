// The front end's own keys in one table: what each does, and its text for --help and README.
#pragma once
#include <SDL.h>
#include <cstdio>

namespace ombrix {

struct FrontendKey {
    SDLKey key;
    SDLMod mod;         // modifiers that must be held (any of them), KMOD_NONE for none
    const char *label;  // the key as --help and README name it
    const char *does;   // what it does, as --help and README say it
    void (*down)();     // on press
    void (*up)();       // on release, or null
};

// Needs nothing; the rows of the table, and their number.
const FrontendKey *Keys_Table();
int Keys_Count();
// Needs a key; its row (whatever the modifiers), or null when it is not the front end's.
const FrontendKey *Keys_Find(SDLKey key);
// Needs an open stream; writes one line per key ("  F5          save the state...").
void Keys_PrintHelp(std::FILE *to);
// Needs the key a row has by default and another key; that row answers to the other key from
// now on. False (nothing changed) when there is no such row or another row has that key.
bool Keys_Rebind(SDLKey default_key, SDLKey key);
// Needs nothing; every row back on its own key.
void Keys_ResetKeys();

}  // namespace ombrix
