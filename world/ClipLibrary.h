#pragma once
// The prototype clips every sprite of the game world is copied from, loaded once at start-up
// from the CLP folder of the game's data directory and kept for the whole run. The rules see
// each one only as its script (ClipScript): frames, rate, size and frame commands; the
// pictures themselves are for the views. The pictures of the clips only some levels show (the
// monsters and the backgrounds) are held only while something shows them: read again from
// their files when a copy is wanted, let go by releaseUnusedClips.

#include <string>

class OClip;
struct ClipScript;

// Number of prototypes the library loads.
constexpr int kClipCount = 31;

// Loads the next prototype of the list; false, doing nothing, once all are loaded. Throws
// GameFieldException "File 'CLP\<name>.clp' load error" when a file cannot be loaded.
bool loadNextClip();
// The prototype of that name, or nullptr (the name is remembered without a clip). Callers
// clone it; they never attach the prototype itself. Throws GameFieldException "File
// 'CLP\<name>.clp' load error" when its pictures must be read again and the file no longer
// holds them.
OClip* clipByName(const std::string& name);
// Lets go of the pictures of the monsters and backgrounds that no copy shows now (a level
// starting, a background replaced): they are read again when a copy is wanted.
void releaseUnusedClips();
// The script of the prototype of that name, or nullptr when there is none. A script stays
// valid for the whole run, even after its name is given another prototype.
const ClipScript* scriptByName(const std::string& name);
// The prototype a script was read from, or nullptr when that prototype is gone; with its
// pictures, as clipByName.
OClip* clipOfScript(const ClipScript* script);
// A new copy of the prototype `name` for a picture (the HUD, a view), kept by the caller until
// releaseClipCopy: a frame's dispose command only empties it. Throws GameFieldException when
// the library lacks it.
OClip* copyOfClip(const char* name);
// Disposes of a copy made by copyOfClip (nullptr or one already gone: nothing).
void releaseClipCopy(OClip* copy);
// Index of the next prototype to load, 0 to kClipCount.
int clipLoadPosition();
// The name of prototype i of the loading list.
const char* clipNameAt(int i);
// Enters a prototype made elsewhere (the tools, tests) under a name; it is kept like a loaded one.
void registerClip(const std::string& name, OClip* clip);
