#pragma once
// The prototype clips every sprite of the game world is copied from, loaded once at start-up
// from the CLP folder of the game's data directory and kept for the whole run.

#include <string>

class OClip;

// Number of prototypes the library loads.
constexpr int kClipCount = 31;

// Loads the next prototype of the list; false, doing nothing, once all are loaded. Throws
// GameFieldException "File 'CLP\<name>.clp' load error" when a file cannot be loaded.
bool loadNextClip();
// The prototype of that name, or nullptr (the name is remembered without a clip). Callers
// clone it; they never attach the prototype itself.
OClip* clipByName(const std::string& name);
// Index of the next prototype to load, 0 to kClipCount.
int clipLoadPosition();
// The name of prototype i of the loading list.
const char* clipNameAt(int i);
// Enters a prototype made elsewhere (the tools, tests) under a name; it is kept like a loaded one.
void registerClip(const std::string& name, OClip* clip);
